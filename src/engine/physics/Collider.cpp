/*
 * Keeps the 3D physics system's list of enabled colliders, which ray casts walk, and resolves a
 * hit's collider handle to its object or transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem3D.h"

namespace engine {

// The search keeps a collider from being listed, and so hit, twice.
void PhysicsSystem3D::Add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void PhysicsSystem3D::Remove(Collider* c) { colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end()); }

void Collider::OnEnable() { Engine::Get().System<PhysicsSystem3D>().Add(this); }

void Collider::OnDisable() {
    // Unlike OnEnable, this copes with the system being absent, when there is no list to leave.
    if (auto* sys = Engine::Get().FindSystem<PhysicsSystem3D>()) sys->Remove(this);
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
