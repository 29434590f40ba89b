#pragma once
// Base of the 2D colliders. A collider becomes shapes of the nearest rigidbody at or above its
// object; without one it is a static collider with a body of its own. Moving a static collider
// from code is allowed (a sweeping trigger, a sliding barrier): it wakes the bodies it touched
// and those at its new place.
// Its shapes follow the transform: offset, rotation and scale (non-uniform scale too, except for
// circles, whose radius scales by the larger of |x| and |y|).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ShapeList.h"

class b2Fixture;

namespace engine {

class Rigidbody2D;
namespace detail {
struct PhysicsBody;
}

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // A trigger reports overlaps (OnTriggerEnter2D) but pushes nothing. Switchable at any time.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    float density() const { return density_; }
    void SetDensity(float value);
    float friction() const { return friction_; }
    void SetFriction(float value);
    // 0 = no bounce, 1 = fully elastic.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value);

    // The rigidbody whose shapes this collider currently adds to (nullptr for a static collider).
    Rigidbody2D* attachedRigidbody() const;
    // True while the collider is in the physics world (has a body, even with no usable shape).
    bool isInWorld() const { return attached_ != nullptr; }
    // Number of physics shapes it is made of right now (0 for degenerate geometry).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }
    // Whether the world point lies inside one of its shapes (edges have no inside).
    bool OverlapPoint(Vector2 worldPoint) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D() = default;
    // Copies carry settings only.
    Collider2D(const Collider2D& other);
    Collider2D& operator=(const Collider2D&) = delete;

    // The collider's shapes in its own space, offset applied, unscaled.
    virtual void CollectShapes(detail::ShapeList& out) const = 0;
    // Subclasses call this when their geometry changes.
    void GeometryChanged();

private:
    friend class PhysicsSystem2D;

    Vector2 offset_{0, 0};
    bool isTrigger_ = false;
    float density_ = 1.f;
    float friction_ = 0.4f;
    float bounciness_ = 0.f;

    // Runtime state, owned by the physics system.
    bool wanted_ = false;  // between OnEnable and OnDisable
    detail::PhysicsBody* attached_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::uint64_t syncedVersion_ = 0;
    // Collider space -> body space of the last build: columns a, b and translation t.
    Vector2 mapA_{0, 0}, mapB_{0, 0}, mapT_{0, 0};
    float radiusScale_ = 0;
};

}  // namespace engine
