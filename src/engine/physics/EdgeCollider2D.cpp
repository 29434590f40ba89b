#include "engine/physics/EdgeCollider2D.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    for (const Vector2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::Warning("EdgeCollider2D points must be finite; ignored on " + name());
            return;
        }
    }
    if (points.size() < 2) Log::Warning("EdgeCollider2D needs at least 2 points; " + name() + " has no edges");
    points_ = std::move(points);
    GeometryChanged();
}

void EdgeCollider2D::CollectShapes(detail::ShapeList& out) const {
    const Vector2 o = offset();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        detail::Shape2D s;
        s.kind = detail::Shape2D::Kind::Edge;
        s.points[0] = points_[i] + o;
        s.points[1] = points_[i + 1] + o;
        s.count = 2;
        out.push_back(s);
    }
}

}  // namespace engine
