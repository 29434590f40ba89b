#pragma once
// A closed outline (one path, either winding). Convex outlines of up to 8 points are one shape;
// anything else is cut into triangles. A self-crossing outline is logged and keeps only the
// triangles that could be cut from it.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
public:
    PolygonCollider2D();
    PolygonCollider2D(const PolygonCollider2D&) = default;
    JJ_COPYABLE(PolygonCollider2D)

    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void CollectShapes(detail::ShapeList& out) const override;

private:
    // Default: the unit square.
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<std::vector<Vector2>> pieces_;  // convex pieces of points_, cut once per change
};

// Cuts a simple polygon (either winding) into convex pieces of at most 8 points; false when the
// outline is not simple (the pieces found so far are kept). Exposed for tests.
bool DecomposePolygon(const std::vector<Vector2>& outline, std::vector<std::vector<Vector2>>& pieces);

}  // namespace engine
