/*
 * Holds the settings shared by the 2D colliders and passes changes on to the physics system.
 * Enabling registers the collider and disabling removes it; in between, attached_ tells whether it
 * has a body. Setters store the value first and notify the system only when attached. Changes of
 * shape go through RebuildCollider, while trigger and material changes go through ApplyMaterial.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
PhysicsSystem2D& System() { return Engine::Get().System<PhysicsSystem2D>(); }

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// Body, fixtures and the wanted_ flag keep their defaults, so a copy never shares the original's
// b2Fixture pointers and joins the world through its own OnEnable.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      offset_(o.offset_),
      isTrigger_(o.isTrigger_),
      density_(o.density_),
      friction_(o.friction_),
      bounciness_(o.bounciness_) {}

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    wanted_ = true;
    System().AddCollider(*this);
}

void Collider2D::OnDisable() {
    wanted_ = false;
    if (auto* sys = Engine::Get().FindSystem<PhysicsSystem2D>()) sys->RemoveCollider(*this);
}

void Collider2D::GeometryChanged() {
    // Without a body there are no shapes to rebuild; the new geometry is simply stored.
    if (attached_) System().RebuildCollider(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!Finite(offset.x) || !Finite(offset.y)) {
        Log::Warning("Collider2D.offset must be finite; ignored on " + name());
        return;
    }
    offset_ = offset;
    GeometryChanged();
}

void Collider2D::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (attached_) System().ApplyMaterial(*this);
}

void Collider2D::SetDensity(float value) {
    if (!Finite(value) || value < 0) {
        Log::Warning("Collider2D.density must be zero or more; ignored on " + name());
        return;
    }
    density_ = value;
    if (attached_) System().ApplyMaterial(*this);
}

void Collider2D::SetFriction(float value) {
    if (!Finite(value) || value < 0) {
        Log::Warning("Collider2D.friction must be zero or more; ignored on " + name());
        return;
    }
    friction_ = value;
    if (attached_) System().ApplyMaterial(*this);
}

void Collider2D::SetBounciness(float value) {
    if (!Finite(value)) return;
    // Out-of-range values are clamped, not refused: 1.5 becomes 1 and -0.2 becomes 0.
    bounciness_ = std::clamp(value, 0.f, 1.f);
    if (attached_) System().ApplyMaterial(*this);
}

// Null both when out of the world and when the body belongs to no rigidbody.
Rigidbody2D* Collider2D::attachedRigidbody() const { return attached_ ? attached_->rigidbody : nullptr; }

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!attached_) return false;
    // Brings bodies up to date with transforms moved since the last sync, so the test sees current
    // positions. attached_ belongs to the physics system, hence the second check afterwards.
    System().SyncTransforms();
    if (!attached_ || !attached_->body->IsEnabled()) return false;
    for (const b2Fixture* f : fixtures_) {
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    }
    return false;
}

// ---------------------------------------------------------------- contact report accessors

GameObject* Collision2D::gameObject() const {
    Collider2D* c = collider_.Get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    Collider2D* c = collider_.Get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
