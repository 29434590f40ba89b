/*
 * Hands the static calls on to the engine's single PhysicsSystem2D, apart from the automatic
 * stepping switch, which is a field of Engine itself. Nothing is cached here: the system is looked
 * up again on every call that needs it.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem2D.h"

namespace engine {

namespace {
PhysicsSystem2D& System() { return Engine::Get().System<PhysicsSystem2D>(); }
}  // namespace

Vector2 Physics2D::gravity() { return System().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { System().SetGravity(gravity); }
bool Physics2D::autoSimulation() { return Engine::Get().autoSimulation; }
void Physics2D::SetAutoSimulation(bool on) { Engine::Get().autoSimulation = on; }
bool Physics2D::Simulate(float dt) { return System().Simulate(dt); }
void Physics2D::SyncTransforms() { System().SyncTransforms(); }
bool Physics2D::queriesHitTriggers() { return System().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) { System().queriesHitTriggers = value; }

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    // The list comes back sorted by z, with ties broken by instance id, so its front is the
    // lowest; an empty list becomes nullptr.
    auto all = System().OverlapPointAll(point);
    return all.empty() ? nullptr : all.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) { return System().OverlapPointAll(point); }

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius) {
    // Collects and sorts every match just to take the first.
    auto all = System().OverlapCircleAll(center, radius);
    return all.empty() ? nullptr : all.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius) {
    return System().OverlapCircleAll(center, radius);
}

}  // namespace engine
