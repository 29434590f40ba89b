#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Its world radius is radius times the largest |scale| axis.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    JJ_COPYABLE(SphereCollider)

    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
