#pragma once
// The game-facing switches and queries of the 2D physics (the world itself is PhysicsSystem2D).
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    // Off: fixed steps run no physics and bodies stay where they are (Engine::autoSimulation).
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    // Steps the world once by dt, with contact reports; see PhysicsSystem2D::Simulate.
    static bool Simulate(float dt);
    static void SyncTransforms();

    // Whether queries (and taps) see trigger colliders; on by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The collider with the lowest z containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
    // Colliders touching the circle, lowest z first.
    static Collider2D* OverlapCircle(Vector2 center, float radius);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius);
};

}  // namespace engine
