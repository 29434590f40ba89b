/*
 * Supplies a rectangle to the 2D physics as one four-point polygon; a size change is stored first
 * and then reported through GeometryChanged.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// A negative or non-finite size is logged and leaves the old one in place; zero is accepted.
void BoxCollider2D::SetSize(Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0) {
        Log::Warning("BoxCollider2D.size must be zero or more on both axes; ignored on " + name());
        return;
    }
    size_ = size;
    GeometryChanged();
}

void BoxCollider2D::CollectShapes(detail::ShapeList& out) const {
    const Vector2 h = size_ * 0.5f;
    const Vector2 o = offset();
    detail::Shape2D s;
    s.kind = detail::Shape2D::Kind::Polygon;
    // Corners run counter-clockwise from the lower left.
    s.points[0] = o + Vector2(-h.x, -h.y);
    s.points[1] = o + Vector2(h.x, -h.y);
    s.points[2] = o + Vector2(h.x, h.y);
    s.points[3] = o + Vector2(-h.x, h.y);
    s.count = 4;
    out.push_back(s);
}

}  // namespace engine
