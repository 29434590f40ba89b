#pragma once
// Contact reports of the 2D physics. A component that wants them also derives from
// ContactListener2D:
//
//   class BombItem : public engine::Component, public engine::ContactListener2D {
//       void OnCollisionEnter2D(const engine::Collision2D& c) override { ... c.gameObject() ... }
//   };
//
// Reports are collected during the physics step and delivered right after it, still inside the
// fixed step, to every component implementing this interface on both objects of the pair (the
// collider's object and, when different, the object of the rigidbody it is attached to). Like the
// engine the game was designed against, a component receives them whether or not it is enabled,
// as long as its object is active. A report is one per collider pair: the pair begins touching,
// however many shapes of the two colliders touch. Callbacks may destroy, deactivate or switch
// colliders freely: a side whose collider is out of the world by the time its turn comes is
// skipped, a report whose other collider has been destroyed goes to no further receiver, and
// handles in a report read empty once their target is destroyed.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point{0, 0};
    // Unit direction from this side's collider toward the other one.
    Vector2 normal{0, 0};
};

// One side's view of a collision that began: "collider" is the other party, "otherCollider" this
// side's own collider.
class Collision2D {
public:
    Collider2D* collider() const { return collider_.Get(); }
    Collider2D* otherCollider() const { return otherCollider_.Get(); }
    Rigidbody2D* rigidbody() const { return rigidbody_.Get(); }
    Rigidbody2D* otherRigidbody() const { return otherRigidbody_.Get(); }
    // The other party's object and transform (nullptr once it is destroyed).
    GameObject* gameObject() const;
    Transform* transform() const;
    const std::vector<ContactPoint2D>& contacts() const { return contacts_; }

private:
    friend class PhysicsSystem2D;
    Ref<Collider2D> collider_, otherCollider_;
    Ref<Rigidbody2D> rigidbody_, otherRigidbody_;
    std::vector<ContactPoint2D> contacts_;
};

class ContactListener2D {
public:
    virtual ~ContactListener2D() = default;
    // A solid contact began between this object's collider and another one.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    // A collider began to overlap a trigger (this side may be the trigger or the other one).
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
};

}  // namespace engine
