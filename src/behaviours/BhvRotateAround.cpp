/*
 * Applies one small turn per frame to both the offset from the pivot and the object's own
 * rotation, so it keeps the same side towards the pivot.
 */
#include "behaviours/BhvRotateAround.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void BhvRotateAround::Update() {
    engine::GameObject* p = pivot.Get();
    // A near-zero axis has no usable direction to turn about.
    if (!p || glm::length(rotateAxis) < 1e-6f) return;
    const engine::Quaternion q = engine::AngleAxis(speed * engine::Time::deltaTime(), rotateAxis);
    engine::Transform* t = transform();
    const engine::Vector3 centre = p->transform()->position();
    t->SetPosition(centre + q * (t->position() - centre));
    t->SetRotation(q * t->rotation());
}
