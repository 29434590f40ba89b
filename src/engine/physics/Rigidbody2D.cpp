/*
 * Holds the settings of a 2D body and passes them on to Box2D while the body is in the world.
 * link_ is null outside the world: setters then only store their value, and getters answer from
 * the fields or the transform. Velocities live in one place at a time, in the Box2D body while
 * linked and in the fields otherwise. Angles are degrees here and radians in Box2D, so they are
 * converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

namespace {
PhysicsSystem2D& System() { return Engine::Get().System<PhysicsSystem2D>(); }
}  // namespace

// link_ is left out and stays null, so two components never share one body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      gravityScale_(o.gravityScale_),
      simulated_(o.simulated_),
      useAutoMass_(o.useAutoMass_),
      mass_(o.mass_),
      velocity_(o.velocity_),
      angularVelocity_(o.angularVelocity_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      freezeRotation_(o.freezeRotation_),
      interpolation_(o.interpolation_),
      sleepMode_(o.sleepMode_) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() { System().AddRigidbody(*this); }

void Rigidbody2D::OnDisable() {
    // FindSystem may give null, unlike the System() call used elsewhere, so disabling works
    // without a physics system too.
    if (auto* sys = Engine::Get().FindSystem<PhysicsSystem2D>()) sys->RemoveRigidbody(*this);
    // A body that comes back (a pooled object) starts at rest.
    velocity_ = {0, 0};
    angularVelocity_ = 0;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    if (link_) System().ApplyBodySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Warning("Rigidbody2D.gravityScale must be a finite number; ignored on " + name());
        return;
    }
    gravityScale_ = scale;
    if (link_) {
        link_->body->SetGravityScale(scale);
        // Box2D does not integrate sleeping bodies, so without this a resting body would hang on
        // under the new gravity until something woke it.
        link_->body->SetAwake(true);
    }
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated_ = value;
    if (link_) System().ApplyBodySettings(*this);
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass_ = value;
    if (link_) System().UpdateMass(*link_);
}

// Bodies that are not dynamic report 0, while mass_ keeps its value for a later switch to Dynamic.
float Rigidbody2D::mass() const {
    if (type_ != RigidbodyType2D::Dynamic) return 0.f;
    if (link_) return link_->body->GetMass();
    return useAutoMass_ ? 0.f : mass_;  // auto mass is known once the colliders are in the world
}

void Rigidbody2D::SetMass(float m) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(m > 0) || !std::isfinite(m)) {
        Log::Warning("Rigidbody2D.mass must be positive; ignored on " + name());
        return;
    }
    mass_ = m;
    useAutoMass_ = false;
    if (link_) System().UpdateMass(*link_);
}

Vector2 Rigidbody2D::velocity() const {
    if (link_) {
        const b2Vec2& v = link_->body->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        Log::Warning("Rigidbody2D.velocity must be finite; ignored on " + name());
        return;
    }
    // Box2D ignores this for static bodies, and wakes a sleeping body when the velocity is not
    // zero.
    if (link_) link_->body->SetLinearVelocity({v.x, v.y});
    else velocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    return link_ ? link_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    if (link_) link_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    else angularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::SetDrag(float value) {
    // Negative values become 0, and so does NaN: std::max returns its first argument when the
    // comparison fails.
    drag_ = std::max(0.f, value);
    if (link_) link_->body->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag_ = std::max(0.f, value);
    if (link_) link_->body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    freezeRotation_ = value;
    if (link_) link_->body->SetFixedRotation(value);
}

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D mode) {
    interpolation_ = mode;
    if (link_) {  // blend from where the body is now, not from a pose of long ago
        const b2Vec2& p = link_->body->GetPosition();
        link_->prevPos = {p.x, p.y};
        link_->prevAngle = link_->body->GetAngle();
    }
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    // Forbidding sleep also wakes the body in Box2D. StartAsleep does not put a linked body to
    // sleep here; it only allows it.
    if (link_) link_->body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

bool Rigidbody2D::IsSleeping() const {
    // Without a body, the answer is the state the sleep mode asks for at the start.
    if (!link_) return sleepMode_ == RigidbodySleepMode2D::StartAsleep;
    // Static bodies count as awake, whatever their Box2D flag says.
    return link_->body->GetType() != b2_staticBody && !link_->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (link_) link_->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also clears the velocities and pending forces of a body put to sleep, so waking it
    // does not resume its motion.
    if (link_) link_->body->SetAwake(false);
}

// While linked this reads the body, so a transform moved from code shows here only after it has
// been synced into the body.
Vector2 Rigidbody2D::position() const {
    if (link_) {
        const b2Vec2& p = link_->body->GetPosition();
        return {p.x, p.y};
    }
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (link_) return link_->body->GetAngle() * kRad2Deg;
    // Takes the heading of the turned x axis: a quarter turn maps it to (0, 1, 0) and gives 90.
    // This stays within -180 to 180, whereas the body's angle above keeps counting whole turns.
    const Vector3 x = transform()->rotation() * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x) * kRad2Deg;
}

}  // namespace engine
