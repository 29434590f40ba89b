#pragma once
// Sets its children on a circle in its local x-z plane, in whole-degree steps.
#include "engine/core/Component.h"

class BhvCircle2D : public engine::Component {
public:
    JJ_COPYABLE(BhvCircle2D)

    float radius = 5.f;
    // Degrees of the first child.
    float offsetAngle = 0.f;
    // Children face away from the centre; otherwise their local rotation is cleared.
    bool lookAtToPivot = false;

    void Update() override;
};
