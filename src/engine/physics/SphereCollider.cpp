/*
 * Finds where a ray enters a sphere, in world space; a ray that starts inside or on the surface
 * hits nothing.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (ray.direction == Vector3(0)) return false;
    const Vector3 c = transform()->TransformPoint(center);
    const Vector3 s = glm::abs(transform()->lossyScale());
    const float r = std::fabs(radius) * std::max(s.x, std::max(s.y, s.z));
    if (!(r > 0)) return false;
    const Vector3 oc = ray.origin - c;
    const float b = glm::dot(oc, ray.direction);
    // Solves t*t + 2*b*t + q = 0, which needs a unit direction. From 5 units away, aimed at the
    // centre of a sphere of radius 1: b = -5, q = 24, disc = 1, so t = 4.
    const float q = glm::dot(oc, oc) - r * r;
    if (q <= 0) return false;  // starts inside
    const float disc = b * b - q;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    // A negative t means the sphere lies behind the origin.
    if (t < 0 || t > maxDistance) return false;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c) / r;
    hit.distance = t;
    hit.collider = const_cast<SphereCollider*>(this);
    return true;
}

}  // namespace engine
