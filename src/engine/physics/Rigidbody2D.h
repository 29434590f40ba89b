#pragma once
// A 2D physics body on a GameObject. Colliders on the object and its children (up to the next
// rigidbody down the tree) become its shapes. The body follows its object: it enters the world
// when the component is enabled on an active object and leaves it when either goes away.
// Setting the object's position or rotation from code teleports the body at the next step or
// query; the step writes the body's pose back into the transform (z and parent kept).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace engine {

namespace detail {
struct PhysicsBody;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
JJ_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)

// Interpolate: between fixed steps the drawn pose blends the last two step poses, so motion
// looks smooth at any frame rate. The body itself is never moved by it.
enum class RigidbodyInterpolation2D { None, Interpolate };
JJ_ENUM(RigidbodyInterpolation2D, None, Interpolate)

enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
JJ_ENUM(RigidbodySleepMode2D, NeverSleep, StartAwake, StartAsleep)

class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    // Copies carry settings only; the copy gets its own body when it is enabled.
    Rigidbody2D(const Rigidbody2D& other);
    Rigidbody2D& operator=(const Rigidbody2D&) = delete;
    ~Rigidbody2D() override;
    JJ_COPYABLE(Rigidbody2D)

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    // Off: the body takes no part in the simulation, contacts or queries at all.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);

    // With auto mass the mass is the colliders' density times their area (the default).
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool value);
    float mass() const;
    // Fixes the mass (turns auto mass off); the colliders' densities still shape the inertia.
    void SetMass(float mass);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool value);

    RigidbodyInterpolation2D interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation2D mode);
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D mode);
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();

    // The body's pose in the world (the transform's until the body is in the world).
    Vector2 position() const;
    float rotation() const;  // degrees

    // True while the body is in the physics world.
    bool isInWorld() const { return link_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem2D;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.f;
    bool simulated_ = true;
    bool useAutoMass_ = true;
    float mass_ = 1.f;
    Vector2 velocity_{0, 0};
    float angularVelocity_ = 0;  // degrees per second
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;

    detail::PhysicsBody* link_ = nullptr;
};

}  // namespace engine
