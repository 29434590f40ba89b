#pragma once
// A ray in 3D and what a ray cast hit (for the drag facility, which casts from the camera
// through the pointer into 3D colliders).
#include <cmath>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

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

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    // Empty once the collider is destroyed, so a hit may be kept between frames.
    Ref<Collider> collider;

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
