#pragma once
// Sets its children on a circle around the object every frame: evenly spread or a fixed step
// apart, in the horizontal (about world up) or vertical (about world forward) plane.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class BhvCircleLayout : public engine::Component {
public:
    JJ_COPYABLE(BhvCircleLayout)

    enum class ModeEnum : std::int32_t { AverageFill = 0, FixedStep = 1 };
    JJ_ENUM_IN_CLASS(ModeEnum, AverageFill, FixedStep)
    enum class CircleAxis : std::int32_t { Horizontal = 0, Vertical = 1 };
    JJ_ENUM_IN_CLASS(CircleAxis, Horizontal, Vertical)

    static constexpr float ONE_CIRCLE = 360.f;

    ModeEnum mode = ModeEnum::AverageFill;
    CircleAxis circleAxis = CircleAxis::Horizontal;
    // Children face away from the centre.
    bool lookAtToPivot = false;
    // Degrees of the first child.
    float offset = 0.f;
    // Degrees between children in FixedStep.
    float spacing = 0.f;
    float radius = 0.f;

    void Update() override;
};
