/*
 * Raises the speed before moving, so a frame's step already includes that frame's acceleration;
 * the sink is along world y.
 */
#include "behaviours/BhvBullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void BhvBullet::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = transform();
    speed += dt * acceleration;
    engine::Vector3 p = t->position() + t->forward() * (dt * speed);
    p.y -= dt * gravity;
    t->SetPosition(p);
}
