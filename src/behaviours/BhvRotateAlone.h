#pragma once
// Spins its object about the world's up axis from its world angles, so the spin ignores how
// the parent turns.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class BhvRotateAlone : public engine::Component {
public:
    JJ_COPYABLE(BhvRotateAlone)

    engine::Vector3 angles{0, 0, 0};
    // Degrees per second.
    float speed = 60.f;

    // angles = the object's world rotation angles.
    void SyncAngles();

    void OnEnable() override { SyncAngles(); }
    void Update() override;
};
