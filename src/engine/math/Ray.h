#pragma once
// A ray in 3D: the camera casts one through the pointer, the physics answers with what it hit.
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Ray() = default;
    // The direction is normalised (a zero direction stays zero and hits nothing).
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_) {
        const float len = glm::length(direction);
        direction = len > 0 && std::isfinite(len) ? direction / len : Vector3(0);
    }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
};

}  // namespace engine
