#pragma once
// An open chain of line segments (walls, floors, jar outlines). Segments collide from both sides
// and have no inside, so point queries never hit them.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
public:
    EdgeCollider2D() = default;
    EdgeCollider2D(const EdgeCollider2D&) = default;
    JJ_COPYABLE(EdgeCollider2D)

    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void CollectShapes(detail::ShapeList& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.f}, {0.5f, 0.f}};
};

}  // namespace engine
