#pragma once
// The 2D physics world of the active scene, on Box2D. Each fixed step, when the engine's
// automatic simulation is on: transforms changed by code are pushed into their bodies (a
// teleport), the world steps, moved bodies write their pose back into their transforms, then
// the contact reports of the step are delivered (see ContactListener2D). A scene that unloads
// takes its world with it: bodies of surviving objects move into a fresh one.
//
// Components reach it through Physics2D; its OnRender (order -100, before drawing systems) sets
// the drawn pose of interpolated bodies.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/ContactListener2D.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {

class Collider2D;
class Rigidbody2D;

namespace detail {

// A Box2D body and the components it serves: a Rigidbody2D, or one static collider's own body.
struct PhysicsBody {
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Collider2D* owner = nullptr;  // set for a collider's own body
    std::vector<Collider2D*> colliders;
    std::uint64_t syncedVersion = 0;  // transform version the body last agreed with
    Vector2 writtenPos{0, 0};         // pose last written to (or read from) the transform
    float writtenAngle = 0;
    Vector2 prevPos{0, 0};            // pose before the last step (interpolation)
    float prevAngle = 0;
    std::size_t slot = 0;
};

class ContactRecorder;

}  // namespace detail

class PhysicsSystem2D : public EngineSystem {
public:
    static constexpr int kOrder = -100;

    PhysicsSystem2D();
    ~PhysicsSystem2D() override;
    PhysicsSystem2D(const PhysicsSystem2D&) = delete;
    PhysicsSystem2D& operator=(const PhysicsSystem2D&) = delete;

    void OnFixedStep(float dt) override;
    void OnRender() override;
    void OnSceneUnloading(Scene& scene) override;

    // Steps the world by dt now, whatever the automatic switch says. Refused (false, with a
    // warning) from inside a step or its callbacks, and for dt <= 0.
    bool Simulate(float dt);
    // Pushes transforms changed by code into their bodies (done before every step and query).
    void SyncTransforms();

    Vector2 gravity() const { return gravity_; }
    void SetGravity(Vector2 g);
    bool queriesHitTriggers = true;
    int velocityIterations = 8;
    int positionIterations = 3;

    // Colliders whose shapes contain the point / touch the circle, lowest z first.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point);
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t awakeBodyCount() const;
    // A body is awake. A settled pile trembles below what shows for seconds before Box2D puts it
    // to sleep; those steps still run (without drawing), so a game that went idle plays on
    // exactly as one that never did.
    bool Animating() const override;
    b2World& world() { return *world_; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class detail::ContactRecorder;

    // Component hooks.
    void AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);
    void ApplyBodySettings(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c);
    void ApplyMaterial(Collider2D& c);

    detail::PhysicsBody* NewBody(Transform* t, Rigidbody2D* rb, Collider2D* owner);
    void DeleteBody(detail::PhysicsBody* pb);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void BuildShapes(Collider2D& c, bool force);
    void UpdateMass(detail::PhysicsBody& pb);
    void Teleport(detail::PhysicsBody& pb, Vector2 pos, float angle);
    void WriteBack();
    void MarkCollidersSynced(detail::PhysicsBody& pb);
    void StepWorld(float dt);
    void Dispatch();
    void MakeWorld();

    // Contact bookkeeping, fed by the Box2D listener.
    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact);

    struct PendingReport {
        Ref<Collider2D> a, b;
        bool trigger = false;
        std::vector<ContactPoint2D> points;  // normals from a toward b
    };
    void Deliver(const PendingReport& report, bool sideA);

    struct PairHash {
        std::size_t operator()(const std::pair<const void*, const void*>& p) const noexcept {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };

    std::unique_ptr<detail::ContactRecorder> recorder_;
    std::unique_ptr<b2World> world_;
    Vector2 gravity_{0, -9.81f};
    std::vector<std::unique_ptr<detail::PhysicsBody>> bodies_;
    std::unordered_map<std::pair<const void*, const void*>, int, PairHash> touching_;
    std::vector<PendingReport> pending_;
    bool stepping_ = false;
    bool dispatching_ = false;
    bool stepped_ = false;
};

}  // namespace engine
