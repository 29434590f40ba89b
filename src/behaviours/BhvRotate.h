#pragma once
// Turns its object at a steady rate, about its own axes or the world's.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

class BhvRotate : public engine::Component {
public:
    JJ_COPYABLE(BhvRotate)

    enum class Space : std::int32_t { Self = 0, World = 1 };
    JJ_ENUM_IN_CLASS(Space, Self, World)

    Space space = Space::Self;
    // Degrees per second about each axis.
    engine::Vector3 angle{0, 0, 0};

    void Update() override;
};
