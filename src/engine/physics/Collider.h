#pragma once
// Base of the 3D colliders. They take part in nothing but ray casts (Physics::Raycast); a ray
// that starts inside a collider does not hit it.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider : public Component {
public:
    // The nearest hit within maxDistance along the ray, if any.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    Collider(const Collider& other) : Component(other) {}
    Collider& operator=(const Collider&) = delete;
};

}  // namespace engine
