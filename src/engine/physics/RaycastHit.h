#pragma once
// What a ray cast hit (for the drag facility, which casts from the camera through the pointer
// into 3D colliders).
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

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
