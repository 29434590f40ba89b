#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Axis-aligned in the object's own space, so it turns and scales with the transform.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    JJ_COPYABLE(BoxCollider)

    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
