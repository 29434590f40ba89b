/*
 * Casts a ray against an oriented box by moving the ray into the box's own space, where the box is
 * axis-aligned, and narrowing the interval [tEnter, tExit] one axis at a time. The hit is filled
 * in only on success.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (ray.direction == Vector3(0)) return false;
    const Matrix4 toWorld = transform()->localToWorldMatrix();
    if (std::fabs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return false;  // flattened to nothing
    const Matrix4 toLocal = glm::inverse(toWorld);
    // An affine map keeps the ray parameter: t along the local ray is the world distance.
    const Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1.f));
    // Must not be normalised, or t would stop being world distance. With z scaled by 2, a ray from
    // z -5 along +z has local origin -2.5 and direction 0.5, and meets the default box at t = 4.
    const Vector3 d = Vector3(toLocal * Vector4(ray.direction, 0.f));
    const Vector3 half = glm::abs(size) * 0.5f;
    const Vector3 lo = center - half, hi = center + half;
    float tEnter = -std::numeric_limits<float>::infinity(), tExit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray either misses outright or the axis sets no
        // limit, and dividing by d[i] is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
        float faceSign = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            sign = faceSign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0 || tEnter > maxDistance) return false;  // inside, behind or too far
    Vector3 localNormal(0);
    localNormal[axis] = sign;
    // The inverse transpose keeps the normal perpendicular to the face under non-uniform scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    hit.point = ray.GetPoint(tEnter);
    hit.normal = glm::normalize(normalMatrix * localNormal);
    hit.distance = tEnter;
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

}  // namespace engine
