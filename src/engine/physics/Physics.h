#pragma once
// Ray casts against the 3D colliders (BoxCollider, SphereCollider) of active objects.
#include <limits>
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The nearest hit; false when nothing is hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
};

}  // namespace engine
