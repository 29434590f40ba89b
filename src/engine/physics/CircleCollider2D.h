#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;
    JJ_COPYABLE(CircleCollider2D)

    // In the object's own units; the world radius is this times max(|scale.x|, |scale.y|).
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void CollectShapes(detail::ShapeList& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
