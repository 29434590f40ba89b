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
    // Points in the middle of a straight run are dropped: separate segments meeting in a straight
    // line still give a body rolling across the joint a small bump (Box2D has no two-sided smooth
    // chains), and with it a contact that ends and begins again.
    std::vector<Vector2> pts;
    for (const Vector2& p : points_) {
        if (pts.size() >= 2) {
            const Vector2 d1 = pts.back() - pts[pts.size() - 2], d2 = p - pts.back();
            const float cross = d1.x * d2.y - d1.y * d2.x;
            if (glm::dot(d1, d2) > 0 && std::fabs(cross) <= 1e-6f * glm::length(d1) * glm::length(d2)) pts.pop_back();
        }
        pts.push_back(p);
    }
    const Vector2 o = offset();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        detail::Shape2D s;
        s.kind = detail::Shape2D::Kind::Edge;
        s.points[0] = pts[i] + o;
        s.points[1] = pts[i + 1] + o;
        s.count = 2;
        out.push_back(s);
    }
}

}  // namespace engine
