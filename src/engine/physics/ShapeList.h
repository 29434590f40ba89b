#pragma once
// Geometry a 2D collider hands to the physics system, in the collider's own space (offset
// applied, scale not). The system maps it into its body's frame and builds Box2D shapes.
#include <array>
#include <vector>

#include "engine/math/Math.h"

namespace engine::detail {

struct Shape2D {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Circle;
    // Circle: points[0] is the centre. Polygon: a convex piece of up to 8 points. Edge: 2 points.
    std::array<Vector2, 8> points{};
    int count = 0;
    float radius = 0;
};

using ShapeList = std::vector<Shape2D>;

}  // namespace engine::detail
