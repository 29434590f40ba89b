/*
 * Supplies a circle to the 2D physics as one centre point and an unscaled radius.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// A rejected radius leaves the old value and shapes alone; an accepted one is stored before
// GeometryChanged.
void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0) {
        Log::Warning("CircleCollider2D.radius must be zero or more; ignored on " + name());
        return;
    }
    radius_ = radius;
    GeometryChanged();
}

void CircleCollider2D::CollectShapes(detail::ShapeList& out) const {
    detail::Shape2D s;
    s.kind = detail::Shape2D::Kind::Circle;
    s.points[0] = offset();
    s.count = 1;
    s.radius = radius_;
    out.push_back(s);
}

}  // namespace engine
