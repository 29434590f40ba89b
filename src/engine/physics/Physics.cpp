/*
 * Answers 3D ray queries by testing each registered collider in turn, with no broad phase, so the
 * cost grows with their number.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem3D.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    auto* sys = Engine::Get().FindSystem<PhysicsSystem3D>();
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!sys || !(maxDistance >= 0)) return hits;
    for (Collider* c : sys->colliders()) {
        RaycastHit h;
        if (c->Raycast(ray, maxDistance, h)) hits.push_back(h);
    }
    // Stable, so equally distant hits stay in the system's list order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// On a miss, hit is left untouched.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    auto hits = RaycastAll(ray, maxDistance);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace engine
