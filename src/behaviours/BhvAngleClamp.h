#pragma once
// Keeps chosen local Euler angles within limits, after everything else has turned the object
// this frame. Limits are in (-180, 180] terms: 350 degrees counts as -10.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class BhvAngleClamp : public engine::Component {
public:
    JJ_COPYABLE(BhvAngleClamp)

    enum class ClampAxis : std::int32_t { Y = 0, X = 1, Z = 2 };
    JJ_ENUM_IN_CLASS(ClampAxis, Y, X, Z)

    struct ClampData {
        bool enable = true;  // scene data only
        ClampAxis axis = ClampAxis::Y;
        float clampStart = 0.f;
        float clampEnd = 0.f;
        JJ_FIELDS(ClampData, enable, axis, clampStart, clampEnd)
    };

    std::vector<ClampData> clampData;

    // An angle in degrees brought into (-180, 180].
    static float WrapAngle(float value);

    void LateUpdate() override;
};
