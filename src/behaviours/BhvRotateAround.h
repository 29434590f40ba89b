#pragma once
// Orbits its object around another object's position about an axis (turning it as it goes).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class BhvRotateAround : public engine::Component {
public:
    JJ_COPYABLE(BhvRotateAround)

    engine::Ref<engine::GameObject> pivot;
    // A zero axis means no turn.
    engine::Vector3 rotateAxis{0, 0, 0};
    // Degrees per second.
    float speed = 0.f;

    void Update() override;
};
