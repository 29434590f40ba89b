/*
 * Keeps a Box2D world matched to the engine's transforms, rigidbodies and colliders. A collider
 * joins the body of the nearest linked rigidbody at or above its object, or gets a static body of
 * its own. A step pushes transforms changed by game code into Box2D, advances the world, writes
 * the moved poses back, and then delivers the enter reports recorded meanwhile, so receivers run
 * with the world unlocked and the transforms current. Stored transform versions tell outside
 * changes from the system's own writes. Queries sync the same way before they test fixtures and
 * sort the result by depth.
 */
#include "engine/physics/PhysicsSystem2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace detail {

// Box2D calls this inside its step; it only records, the system delivers after the step.
class ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsSystem2D& sys) : sys_(sys) {}
    void BeginContact(b2Contact* contact) override { sys_.OnBeginContact(contact); }
    void EndContact(b2Contact* contact) override { sys_.OnEndContact(contact); }

private:
    PhysicsSystem2D& sys_;
};

}  // namespace detail

namespace {

using detail::PhysicsBody;

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
Vector2 V2(const b2Vec2& v) { return {v.x, v.y}; }

// Rotation about z of a (possibly tilted) rotation: the angle of its x axis in the xy plane.
float AngleOf(const Quaternion& q) {
    // A tilt that turns the x axis straight along z leaves x and y at 0, and atan2(0, 0) gives
    // angle 0.
    const Vector3 x = q * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

// Components are in w, x, y, z order and use half the angle: a quarter turn gives (0.707, 0, 0,
// 0.707).
Quaternion ZRotation(float radians) { return {std::cos(radians * 0.5f), 0, 0, std::sin(radians * 0.5f)}; }

// Brings an angle into the range from -pi to pi. For 3.5: fmod(6.64, 6.28) is 0.36, minus pi gives
// -2.78, the same direction. fmod keeps the sign of its input, so a negative remainder needs one
// more full turn added.
float WrapPi(float a) {
    constexpr float kPi = 3.14159265358979f;
    a = std::fmod(a + kPi, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return a - kPi;
}

bool SamePose(Vector2 a, float angleA, Vector2 b, float angleB) {
    // The tolerance grows with the coordinates because float spacing does: near the origin it is
    // 0.0001, at (1000, 1000) about 0.0021.
    const float tol = 1e-4f + 1e-6f * std::max(std::fabs(a.x) + std::fabs(a.y), std::fabs(b.x) + std::fabs(b.y));
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(WrapPi(angleA - angleB)) <= 1e-4f;
}

bool Near(Vector2 a, Vector2 b) {
    const float tol = 1e-5f * std::max(1.f, std::max(std::fabs(a.x) + std::fabs(a.y), std::fabs(b.x) + std::fabs(b.y)));
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        // Dynamic is also the fallback for a value outside the enum.
        default: return b2_dynamicBody;
    }
}

// Reads back the pointer BuildShapes stored in the fixture. Body user data holds a PhysicsBody
// instead, so the two must not be mixed.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

std::pair<const void*, const void*> PairKey(const Collider2D* a, const Collider2D* b) {
    // Ordering by address gives (a, b) and (b, a) the same key, since Box2D may report a pair with
    // either collider first.
    return a < b ? std::pair<const void*, const void*>{a, b} : std::pair<const void*, const void*>{b, a};
}

// Every object from the collider's up to the root is active and not being destroyed: the
// collider will still be in the world once the current change is done.
bool ChainActive(const Collider2D& c) {
    if (c.IsDestroying()) return false;
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (!g->activeInHierarchy() || g->IsDestroying()) return false;
    }
    return true;
}

// A Box2D shape built from one collider shape, in body space.
struct BuiltShape {
    // Selects which of the three shape members below holds the data; the other two stay at their
    // defaults.
    b2Shape::Type type = b2Shape::e_circle;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    const b2Shape* shape() const {
        switch (type) {
            case b2Shape::e_polygon: return &polygon;
            case b2Shape::e_edge: return &edge;
            default: return &circle;
        }
    }
};

// Polygons Box2D accepts: 3..8 points that stay distinct after welding and enclose real area.
bool UsablePolygon(const b2Vec2* v, int n) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    // Squared distance under which b2PolygonShape::Set merges two points. Counting with the same
    // threshold rejects beforehand a polygon that would collapse below three corners inside Set.
    constexpr float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        for (int j = 0; j < i; ++j) unique &= b2DistanceSquared(v[i], v[j]) >= weld;
        distinct += unique ? 1 : 0;
    }
    if (distinct < 3) return false;
    float area2 = 0;
    // Shoelace sum, twice the signed area: a unit square gives 2 or -2 by winding. The absolute
    // value below lets mirrored colliders, whose winding flips, pass as well.
    for (int i = 0; i < n; ++i) area2 += b2Cross(v[i], v[(i + 1) % n]);
    return std::fabs(area2) * 0.5f > b2_linearSlop * b2_linearSlop;
}

// Caches a parent's world matrices while many children are written in one pass.
struct ParentCache {
    const Transform* parent = nullptr;
    std::uint64_t version = 0;
    Matrix4 toWorld{1.f}, toLocal{1.f};
    Quaternion invRotation{1, 0, 0, 0};
    // Refreshes the matrices when the parent or its version differs from the last call, so a
    // parent written earlier in the same pass is not used with stale values. Siblings that follow
    // each other share one matrix inversion.
    void Prepare(const Transform* p) {
        const std::uint64_t v = p->version();
        if (p == parent && v == version) return;
        parent = p;
        version = v;
        toWorld = p->localToWorldMatrix();
        toLocal = glm::inverse(toWorld);
        invRotation = glm::inverse(p->rotation());
    }
};

// Puts a world pose from the simulation into the transform and records it as the system's own
// write. The rotation becomes a pure turn about z, so any tilt the object had is replaced.
void WritePose(PhysicsBody& pb, Vector2 pos, float angle, ParentCache& cache) {
    Transform* t = pb.transform;
    if (const Transform* parent = t->parent()) {
        cache.Prepare(parent);
        // The simulation has no z, so the current world z is worked out first and carried through
        // the inverse parent matrix with the new x and y.
        const float zWorld = (cache.toWorld * Vector4(t->localPosition(), 1.f)).z;
        t->SetLocalPosition(Vector3(cache.toLocal * Vector4(pos.x, pos.y, zWorld, 1.f)));
        t->SetLocalRotation(cache.invRotation * ZRotation(angle));
    } else {
        t->SetLocalPosition({pos.x, pos.y, t->localPosition().z});
        t->SetLocalRotation(ZRotation(angle));
    }
    pb.writtenPos = pos;
    pb.writtenAngle = angle;
    // Read after both setters, which may change the version. An earlier reading would make
    // SyncTransforms take this write for a move by game code.
    pb.syncedVersion = t->version();
}

class WakeQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
        // Returning true keeps the Box2D query going to the next fixture.
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------- world

PhysicsSystem2D::PhysicsSystem2D() : recorder_(std::make_unique<detail::ContactRecorder>(*this)) { MakeWorld(); }

PhysicsSystem2D::~PhysicsSystem2D() {
    // Components still linked (engine torn down without their OnDisable) must not reach back.
    for (auto& pb : bodies_) {
        if (pb->rigidbody) pb->rigidbody->link_ = nullptr;
        for (Collider2D* c : pb->colliders) {
            c->attached_ = nullptr;
            c->fixtures_.clear();
        }
    }
    world_.reset();
}

// Also used after a scene unload, so the new world takes the stored gravity and reports to the
// same recorder.
void PhysicsSystem2D::MakeWorld() {
    world_ = std::make_unique<b2World>(B2(gravity_));
    world_->SetContactListener(recorder_.get());
}

void PhysicsSystem2D::SetGravity(Vector2 g) {
    gravity_ = g;
    world_->SetGravity(B2(g));
    for (auto& pb : bodies_) {
        // A sleeping body is skipped by the solver and would go on resting under the old gravity
        // until something else woke it.
        if (pb->body->GetType() == b2_dynamicBody) pb->body->SetAwake(true);
    }
}

std::size_t PhysicsSystem2D::awakeBodyCount() const {
    std::size_t n = 0;
    for (const auto& pb : bodies_) n += (pb->body->GetType() != b2_staticBody && pb->body->IsAwake()) ? 1 : 0;
    return n;
}

// With automatic stepping off this is false even while bodies are awake, because no fixed step
// will move them.
bool PhysicsSystem2D::Animating() const { return Engine::Get().autoSimulation && awakeBodyCount() > 0; }

void PhysicsSystem2D::OnSceneUnloading(Scene& scene) {
    // The scene's world goes with it; bodies of objects that survive move into a fresh one.
    struct Survivor {
        // Held as a Ref and resolved again after the rebuild, where a null result is skipped.
        Ref<Rigidbody2D> rb;
        b2Vec2 velocity;
        float angularVelocity;
    };
    std::vector<Survivor> survivors;
    std::vector<Ref<Collider2D>> colliders;
    for (auto& pb : bodies_) {
        if (pb->rigidbody) {
            if (pb->rigidbody->gameObject()->scene() != &scene)
                survivors.push_back({pb->rigidbody, pb->body->GetLinearVelocity(), pb->body->GetAngularVelocity()});
            pb->rigidbody->link_ = nullptr;
        }
        for (Collider2D* c : pb->colliders) {
            if (c->gameObject()->scene() != &scene) colliders.emplace_back(c);
            c->attached_ = nullptr;
            c->fixtures_.clear();
        }
    }
    // The links in the components were cleared above, so none of them points at the records freed
    // here. The pair counts and waiting reports belong to contacts of the old world and go with
    // it.
    bodies_.clear();
    touching_.clear();
    pending_.clear();
    world_.reset();
    MakeWorld();
    // Rigidbodies go first: AddRigidbody also attaches the colliders below them. The second loop
    // then picks up those still unattached, which mostly need a static body of their own.
    for (auto& s : survivors) {
        if (Rigidbody2D* rb = s.rb.Get()) {
            AddRigidbody(*rb);
            if (rb->link_) {
                // NewBody starts from the velocity stored in the component, so the one read from
                // the old body is put back over it.
                rb->link_->body->SetLinearVelocity(s.velocity);
                rb->link_->body->SetAngularVelocity(s.angularVelocity);
            }
        }
    }
    for (auto& ref : colliders) {
        if (Collider2D* c = ref.Get(); c && c->wanted_ && !c->attached_) Attach(*c);
    }
}

// ---------------------------------------------------------------- bodies

PhysicsBody* PhysicsSystem2D::NewBody(Transform* t, Rigidbody2D* rb, Collider2D* owner) {
    auto pb = std::make_unique<PhysicsBody>();
    pb->transform = t;
    pb->rigidbody = rb;
    // Set just for a body made on behalf of a lone collider; Detach uses it to delete the body
    // together with that collider.
    pb->owner = owner;
    const Vector3 p = t->position();
    const float angle = AngleOf(t->rotation());
    b2BodyDef def;
    def.position = {p.x, p.y};
    def.angle = angle;
    def.type = b2_staticBody;
    if (rb) {
        def.type = ToB2(rb->type_);
        def.linearVelocity = B2(rb->velocity_);
        // The component holds degrees per second while Box2D wants radians: 180 becomes about
        // 3.14.
        def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
        def.linearDamping = rb->drag_;
        def.angularDamping = rb->angularDrag_;
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = rb->freezeRotation_;
        def.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
        def.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
        def.enabled = rb->simulated_;
    }
    // The record is allocated on its own and held by unique_ptr, so this address stays valid when
    // bodies_ grows or its entries are swapped.
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb.get());
    pb->body = world_->CreateBody(&def);
    // Recording the starting version and pose keeps the first SyncTransforms from treating the new
    // body as moved, and gives interpolation a valid earlier pose.
    pb->syncedVersion = t->version();
    pb->writtenPos = pb->prevPos = {p.x, p.y};
    pb->writtenAngle = pb->prevAngle = angle;
    // Index of the record in bodies_, which lets DeleteBody find it without a search. Whatever
    // reorders bodies_ has to update it.
    pb->slot = bodies_.size();
    bodies_.push_back(std::move(pb));
    return bodies_.back().get();
}

// Frees the record as well as the Box2D body, so callers clear the links in the rigidbody and
// colliders beforehand and must not use pb afterwards.
void PhysicsSystem2D::DeleteBody(PhysicsBody* pb) {
    world_->DestroyBody(pb->body);  // ends its contacts (EndContact) with the colliders still alive
    std::size_t slot = pb->slot;
    const bool placed = slot < bodies_.size() && bodies_[slot].get() == pb;
    JJ_ASSERT(placed, "a physics body's slot holds another body");
    if (!placed) {
        auto it = std::find_if(bodies_.begin(), bodies_.end(), [pb](const auto& b) { return b.get() == pb; });
        if (it == bodies_.end()) return;
        slot = static_cast<std::size_t>(it - bodies_.begin());
    }
    // Fills the gap with the last record instead of shifting the rest: removing A from [A, B, C]
    // leaves [C, B] with C's slot set to 0. The order of bodies_ is therefore not stable.
    if (slot != bodies_.size() - 1) {
        std::swap(bodies_[slot], bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
}

void PhysicsSystem2D::AddRigidbody(Rigidbody2D& rb) {
    if (rb.link_) return;
    rb.link_ = NewBody(rb.transform(), &rb, nullptr);
    // Colliders at and below it now belong to this body, unless a nearer rigidbody holds them.
    for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>(false)) {
        if (!c->wanted_) continue;
        PhysicsBody* nearest = nullptr;
        // The search starts at the collider's own object and stops at the first linked rigidbody,
        // so a rigidbody between the collider and rb keeps its colliders.
        for (const Transform* t = c->transform(); t && !nearest; t = t->parent()) {
            if (auto* r = t->gameObject()->GetComponent<Rigidbody2D>(); r && r->link_) nearest = r->link_;
        }
        if (nearest == c->attached_) continue;
        // Removes the collider from a higher rigidbody's body, or deletes the static body it had
        // alone, before it joins the new one.
        Detach(*c);
        Attach(*c);
    }
    // Attach already updates the mass per collider; this call covers a rigidbody that received
    // none.
    UpdateMass(*rb.link_);
}

void PhysicsSystem2D::RemoveRigidbody(Rigidbody2D& rb) {
    PhysicsBody* pb = rb.link_;
    if (!pb) return;
    // A copy, because the original list is emptied and then freed with pb while these colliders
    // are still needed below.
    const std::vector<Collider2D*> colliders = pb->colliders;
    for (Collider2D* c : colliders) {
        c->attached_ = nullptr;
        c->fixtures_.clear();  // destroyed with the body
    }
    pb->colliders.clear();
    // Cleared before the colliders are attached again, so that Attach's search passes over this
    // rigidbody and goes on to the parents.
    rb.link_ = nullptr;
    DeleteBody(pb);
    // Colliders that stay (only the rigidbody went) fall back to a parent body or become static.
    for (Collider2D* c : colliders) {
        // When the whole object is going away the chain is inactive, and no static body is made
        // for a collider about to leave.
        if (c->wanted_ && ChainActive(*c)) Attach(*c);
    }
}

void PhysicsSystem2D::ApplyBodySettings(Rigidbody2D& rb) {
    if (!rb.link_) return;
    b2Body* b = rb.link_->body;
    if (b->GetType() != ToB2(rb.type_)) b->SetType(ToB2(rb.type_));
    b->SetGravityScale(rb.gravityScale_);
    b->SetLinearDamping(rb.drag_);
    b->SetAngularDamping(rb.angularDrag_);
    b->SetFixedRotation(rb.freezeRotation_);
    b->SetSleepingAllowed(rb.sleepMode_ != RigidbodySleepMode2D::NeverSleep);
    if (b->IsEnabled() != rb.simulated_) b->SetEnabled(rb.simulated_);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    // Comes last because SetType and SetFixedRotation can make Box2D recompute mass from density,
    // which would discard a mass set by hand.
    UpdateMass(*rb.link_);
}

// Computes mass from the fixtures' densities, then, unless automatic mass is on, replaces it with
// the rigidbody's own value while keeping the centre of mass. Bodies that are not dynamic are left
// alone, as they have no use for mass.
void PhysicsSystem2D::UpdateMass(PhysicsBody& pb) {
    if (!pb.rigidbody || pb.body->GetType() != b2_dynamicBody) return;
    pb.body->ResetMassData();
    if (pb.rigidbody->useAutoMass_) return;
    b2MassData md;
    pb.body->GetMassData(&md);
    const float m = std::max(pb.rigidbody->mass_, 1e-4f);
    // Inertia scales with mass to keep the same distribution: shapes giving mass 2 and inertia
    // 0.5, with a set mass of 6, end at inertia 1.5. The check avoids dividing by zero when there
    // is no mass to scale from.
    if (md.mass > 0) md.I *= m / md.mass;
    md.mass = m;
    pb.body->SetMassData(&md);
}

// Moves a body to a pose set by game code, without sweeping through the space between. Velocity is
// kept.
void PhysicsSystem2D::Teleport(PhysicsBody& pb, Vector2 pos, float angle) {
    b2Body* b = pb.body;
    if (b->GetType() == b2_staticBody) {
        // Static bodies wake nothing themselves: wake what they touched and what they land on.
        for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    }
    b->SetTransform(B2(pos), angle);
    // The previous pose jumps too; otherwise OnRender would draw the body sliding from the old
    // place to the new one.
    pb.writtenPos = pb.prevPos = pos;
    pb.writtenAngle = pb.prevAngle = angle;
    if (b->GetType() != b2_staticBody) {
        b->SetAwake(true);
        return;
    }
    WakeQuery wake;
    // Runs after SetTransform, so the boxes are those of the new place. The partners at the old
    // place were woken before the move, while their contacts were still listed.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&wake, f->GetAABB(i));
    }
}

// ---------------------------------------------------------------- colliders

void PhysicsSystem2D::AddCollider(Collider2D& c) { Attach(c); }

void PhysicsSystem2D::RemoveCollider(Collider2D& c) { Detach(c); }

void PhysicsSystem2D::Attach(Collider2D& c) {
    if (c.attached_) return;
    PhysicsBody* target = nullptr;
    for (const Transform* t = c.transform(); t && !target; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->link_) target = rb->link_;
    }
    // No linked rigidbody up to the root: the collider becomes static geometry and owns its body.
    if (!target) target = NewBody(c.transform(), nullptr, &c);
    // Must be set before BuildShapes, which reads the body through it.
    c.attached_ = target;
    target->colliders.push_back(&c);
    BuildShapes(c, true);
    UpdateMass(*target);
}

void PhysicsSystem2D::Detach(Collider2D& c) {
    PhysicsBody* pb = c.attached_;
    if (!pb) return;
    auto& list = pb->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    // An owned body carries this one collider, so deleting the body destroys the fixtures too. On
    // a shared body they are removed one by one below.
    if (pb->owner == &c) {
        c.fixtures_.clear();
        c.attached_ = nullptr;
        DeleteBody(pb);
        return;
    }
    for (b2Fixture* f : c.fixtures_) pb->body->DestroyFixture(f);
    c.fixtures_.clear();
    c.attached_ = nullptr;
    UpdateMass(*pb);
}

void PhysicsSystem2D::RebuildCollider(Collider2D& c) {
    if (!c.attached_) return;
    // Forced, because the collider's own size or points can change while its mapping to the body
    // stays the same, which the unforced path would skip.
    BuildShapes(c, true);
    UpdateMass(*c.attached_);
}

// Turns the collider's shapes into fixtures in body space. Without force it returns early when the
// mapping is unchanged, as when body and collider moved together. The collider must already be
// attached.
void PhysicsSystem2D::BuildShapes(Collider2D& c, bool force) {
    PhysicsBody& pb = *c.attached_;
    Transform* t = c.transform();
    c.syncedVersion_ = t->version();

    // Collider space -> body space: the collider's world matrix seen from the body's pose.
    const Matrix4 m = t->localToWorldMatrix();
    const b2Transform& xf = pb.body->GetTransform();
    // Applies the inverse of the body's rotation. For a body at (2, 0) turned a quarter (c = 0, s
    // = 1), a collider origin at world (2, 3) has offset (0, 3) and lands at (3, 0) in body space.
    auto toBody = [&](float x, float y) { return Vector2(xf.q.c * x + xf.q.s * y, -xf.q.s * x + xf.q.c * y); };
    const Vector2 a = toBody(m[0].x, m[0].y);
    const Vector2 b = toBody(m[1].x, m[1].y);
    const Vector2 tr = toBody(m[3].x - xf.p.x, m[3].y - xf.p.y);
    const Vector3 ls = t->lossyScale();
    // A Box2D circle cannot become an ellipse, so the larger axis scale counts: radius 0.5 under
    // scale (2, -3) becomes 1.5.
    const float radiusScale = std::max(std::fabs(ls.x), std::fabs(ls.y));
    if (!force && Near(a, c.mapA_) && Near(b, c.mapB_) && Near(tr, c.mapT_) &&
        std::fabs(radiusScale - c.radiusScale_) <= 1e-6f * std::max(1.f, radiusScale)) {
        return;
    }
    c.mapA_ = a;
    c.mapB_ = b;
    c.mapT_ = tr;
    c.radiusScale_ = radiusScale;
    // a and b are the images of the collider's x and y axes and tr that of its origin, so scale,
    // shear and mirroring all reach the points.
    auto map = [&](Vector2 p) { return b2Vec2(a.x * p.x + b.x * p.y + tr.x, a.y * p.x + b.y * p.y + tr.y); };

    detail::ShapeList local;
    c.CollectShapes(local);
    std::vector<BuiltShape> built;
    built.reserve(local.size());
    for (const auto& s : local) {
        BuiltShape out;
        switch (s.kind) {
            case detail::Shape2D::Kind::Circle: {
                const float r = s.radius * radiusScale;
                // Written as a negated comparison so that NaN is dropped as well; the second test
                // drops infinity. The continue moves on to the next shape, leaving the collider's
                // others intact.
                if (!(r > 1e-5f) || !std::isfinite(r)) continue;
                out.type = b2Shape::e_circle;
                out.circle.m_p = map(s.points[0]);
                out.circle.m_radius = r;
                break;
            }
            case detail::Shape2D::Kind::Polygon: {
                b2Vec2 v[b2_maxPolygonVertices];
                // Points beyond Box2D's limit are cut off, which also keeps the writes inside the
                // array.
                const int n = std::min(s.count, b2_maxPolygonVertices);
                for (int i = 0; i < n; ++i) v[i] = map(s.points[static_cast<std::size_t>(i)]);
                if (!UsablePolygon(v, n)) continue;
                out.type = b2Shape::e_polygon;
                out.polygon.Set(v, n);
                break;
            }
            case detail::Shape2D::Kind::Edge: {
                const b2Vec2 v1 = map(s.points[0]), v2 = map(s.points[1]);
                if (!(b2Distance(v1, v2) > b2_linearSlop)) continue;
                out.type = b2Shape::e_edge;
                out.edge.SetTwoSided(v1, v2);
                break;
            }
        }
        built.push_back(out);
    }

    // Same kinds of shapes as before (a scale tween, a moved child): change them in place so
    // contacts, and with them enter reports, carry on instead of ending and beginning again.
    bool sameLayout = built.size() == c.fixtures_.size() && !built.empty();
    for (std::size_t i = 0; sameLayout && i < built.size(); ++i) sameLayout = c.fixtures_[i]->GetType() == built[i].type;
    b2Body* body = pb.body;
    if (sameLayout) {
        for (std::size_t i = 0; i < built.size(); ++i) {
            b2Shape* shape = c.fixtures_[i]->GetShape();
            switch (built[i].type) {
                case b2Shape::e_polygon: *static_cast<b2PolygonShape*>(shape) = built[i].polygon; break;
                case b2Shape::e_edge: *static_cast<b2EdgeShape*>(shape) = built[i].edge; break;
                default: *static_cast<b2CircleShape*>(shape) = built[i].circle; break;
            }
        }
        if (body->GetType() == b2_dynamicBody) body->ResetMassData();
        body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
    } else {
        for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
        c.fixtures_.clear();
        for (const auto& s : built) {
            b2FixtureDef def;
            // CreateFixture clones the shape, so the local list may go out of scope afterwards.
            def.shape = s.shape();
            def.density = c.density_;
            def.friction = c.friction_;
            def.restitution = c.bounciness_;
            def.isSensor = c.isTrigger_;
            // The link back from fixture to collider, on which contact reports and queries depend.
            def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
            c.fixtures_.push_back(body->CreateFixture(&def));
        }
    }
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

// Pushes the material and the trigger flag into the existing fixtures without rebuilding them, so
// current contacts carry on.
void PhysicsSystem2D::ApplyMaterial(Collider2D& c) {
    if (!c.attached_) return;
    for (b2Fixture* f : c.fixtures_) {
        f->SetSensor(c.isTrigger_);
        f->SetDensity(c.density_);
        f->SetFriction(c.friction_);
        f->SetRestitution(c.bounciness_);
    }
    b2Body* body = c.attached_->body;
    // Contacts mix friction and bounce when they begin; refresh the ones this collider has.
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
        b2Contact* contact = ce->contact;
        // The body's contact list also covers other colliders sharing the body, whose contacts are
        // passed over.
        if (ColliderOf(contact->GetFixtureA()) == &c || ColliderOf(contact->GetFixtureB()) == &c) {
            contact->ResetFriction();
            contact->ResetRestitution();
        }
    }
    // SetDensity alone does not change a body's mass; it takes effect when the mass is recomputed
    // here.
    UpdateMass(*c.attached_);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem2D::SyncTransforms() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& pb = *bodies_[i];
        const std::uint64_t v = pb.transform->version();
        // The version test is a cheap filter. A changed version need not mean a moved body, as
        // with a change of scale, so the pose is compared before Teleport.
        if (v != pb.syncedVersion) {
            pb.syncedVersion = v;
            const Vector3 p = pb.transform->position();
            const float angle = AngleOf(pb.transform->rotation());
            if (!SamePose({p.x, p.y}, angle, pb.writtenPos, pb.writtenAngle)) Teleport(pb, {p.x, p.y}, angle);
        }
        // Follows the body's own update because BuildShapes measures colliders against the body's
        // current pose. Colliders have versions of their own since they may sit on child objects
        // that move separately.
        for (Collider2D* c : pb.colliders) {
            if (c->transform()->version() != c->syncedVersion_) BuildShapes(*c, false);
        }
    }
}

void PhysicsSystem2D::MarkCollidersSynced(PhysicsBody& pb) {
    // Written by the physics itself: the colliders kept their place relative to the body.
    for (Collider2D* c : pb.colliders) c->syncedVersion_ = c->transform()->version();
}

void PhysicsSystem2D::WriteBack() {
    ParentCache cache;
    for (auto& ptr : bodies_) {
        PhysicsBody& pb = *ptr;
        if (!pb.rigidbody || pb.body->GetType() == b2_staticBody || !pb.body->IsEnabled()) continue;
        const Vector2 pos = V2(pb.body->GetPosition());
        const float angle = pb.body->GetAngle();
        if (pos == pb.writtenPos && angle == pb.writtenAngle) continue;  // asleep or at rest
        WritePose(pb, pos, angle, cache);
        MarkCollidersSynced(pb);
    }
}

// One full step, in a fixed order: sync, remember poses, advance, write back, deliver. Callers
// keep it from being entered again while stepping_ or dispatching_ is set.
void PhysicsSystem2D::StepWorld(float dt) {
    stepping_ = true;
    SyncTransforms();
    for (auto& pb : bodies_) {
        if (pb->rigidbody && pb->rigidbody->interpolation_ == RigidbodyInterpolation2D::Interpolate) {
            // Taken after the sync and before the step, so it is the pose from which OnRender
            // starts blending.
            pb->prevPos = V2(pb->body->GetPosition());
            pb->prevAngle = pb->body->GetAngle();
        }
    }
    world_->Step(dt, velocityIterations, positionIterations);
    WriteBack();
    // Cleared before Dispatch, which sets its own flag; between them the two flags let Simulate
    // refuse nested calls.
    stepping_ = false;
    stepped_ = true;
    Dispatch();
}

void PhysicsSystem2D::OnFixedStep(float dt) {
    if (!Engine::Get().autoSimulation) return;
    StepWorld(dt);
}

bool PhysicsSystem2D::Simulate(float dt) {
    if (stepping_ || dispatching_) {
        Log::Warning("Physics2D.Simulate called from inside a physics step or its callbacks is ignored");
        return false;
    }
    // Rejects zero, negative and NaN steps alike.
    if (!(dt > 0)) return false;
    StepWorld(dt);
    return true;
}

// Shows interpolated bodies between their last two poses. Only transforms are written, not Box2D
// bodies, so the simulation does not depend on the frame rate.
void PhysicsSystem2D::OnRender() {
    if (!stepped_) return;
    // How far the frame has run into the next fixed step; stepped by hand, the latest pose shows.
    const Engine& e = Engine::Get();
    float alpha = 1.f;
    if (e.autoSimulation && e.fixedDeltaTime > 0)
        alpha = std::clamp(static_cast<float>(e.fixedAccumulator() / e.fixedDeltaTime), 0.f, 1.f);
    ParentCache cache;
    for (auto& ptr : bodies_) {
        PhysicsBody& pb = *ptr;
        if (!pb.rigidbody || pb.rigidbody->interpolation_ != RigidbodyInterpolation2D::Interpolate) continue;
        if (pb.body->GetType() == b2_staticBody || !pb.body->IsEnabled()) continue;
        if (pb.transform->version() != pb.syncedVersion) continue;  // moved by code since the step: leave it
        const Vector2 cur = V2(pb.body->GetPosition());
        const float curAngle = pb.body->GetAngle();
        // With a previous x of 0, a current x of 1, a step of 0.02 and 0.005 accumulated, alpha is
        // 0.25 and x shows as 0.25.
        const Vector2 pos = pb.prevPos + (cur - pb.prevPos) * alpha;
        // Wrapping the difference turns the short way: from 3.1 to -3.1 it is 0.083 rather than
        // -6.2, so halfway shows 3.14.
        const float angle = pb.prevAngle + WrapPi(curAngle - pb.prevAngle) * alpha;
        if (pos == pb.writtenPos && angle == pb.writtenAngle) continue;
        WritePose(pb, pos, angle, cache);
        MarkCollidersSynced(pb);
    }
}

// ---------------------------------------------------------------- contact reports

void PhysicsSystem2D::OnBeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    // Counts touching shape pairs per collider pair. A box resting on two shapes of one ground
    // collider raises the count to 2 but is reported once, at 1.
    if (++touching_[PairKey(ca, cb)] != 1) return;  // the pair already touches through another shape
    PendingReport r;
    r.a = ca;
    r.b = cb;
    r.trigger = fa->IsSensor() || fb->IsSensor();
    // Sensors produce no contact points in Box2D, so a trigger report carries none.
    if (!r.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const int n = contact->GetManifold()->pointCount;
        // Points are copied now because the contact may have changed or ended by the time the
        // report is delivered. The normal runs from fixture A to fixture B.
        for (int i = 0; i < n; ++i) r.points.push_back({V2(wm.points[i]), V2(wm.normal)});
    }
    pending_.push_back(std::move(r));
}

void PhysicsSystem2D::OnEndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    auto it = touching_.find(PairKey(ca, cb));
    // The entry goes when the last shape pair parts, so the next touch counts from 1 and is
    // reported again. A pair missing from the map is ignored.
    if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

void PhysicsSystem2D::Dispatch() {
    if (pending_.empty()) return;
    dispatching_ = true;
    // Moved into a local list so that a receiver whose actions clear pending_, as a scene unload
    // does, cannot disturb the loop.
    const std::vector<PendingReport> reports = std::move(pending_);
    pending_.clear();
    for (const auto& r : reports) {
        Deliver(r, true);
        Deliver(r, false);
    }
    dispatching_ = false;
}

// Tells one side of a pair about the other: the listeners on the collider's own object, then those
// on its rigidbody's object if that is a different one.
void PhysicsSystem2D::Deliver(const PendingReport& r, bool sideA) {
    const Ref<Collider2D>& selfRef = sideA ? r.a : r.b;
    const Ref<Collider2D>& otherRef = sideA ? r.b : r.a;
    Collider2D* self = selfRef.Get();
    if (!self || !otherRef || !self->attached_ || self->IsDestroying()) return;

    // Collected before any callback runs, since a receiver may add or remove components and upset
    // the list being walked. The Ref shows later whether a listener still exists.
    std::vector<std::pair<Ref<Component>, ContactListener2D*>> receivers;
    auto collect = [&](GameObject* g) {
        for (const auto& comp : g->components()) {
            if (auto* l = detail::CastComponent<ContactListener2D>(comp.get()); l && !comp->IsDestroying())
                receivers.emplace_back(comp.get(), l);
        }
    };
    collect(self->gameObject());
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject()) collect(rb->gameObject());
    if (receivers.empty()) return;

    Collision2D collision;
    if (!r.trigger) {
        Collider2D* other = otherRef.Get();
        collision.collider_ = other;
        collision.otherCollider_ = self;
        collision.rigidbody_ = other->attachedRigidbody();
        collision.otherRigidbody_ = self->attachedRigidbody();
        collision.contacts_ = r.points;
        if (!sideA) {
            // Side A's normals already point from the receiver to the other collider; flipping
            // them gives side B the same view.
            for (auto& p : collision.contacts_) p.normal = -p.normal;
        }
    }
    for (auto& [ref, listener] : receivers) {
        Component* comp = ref.Get();
        // Checked again per listener because an earlier one may have destroyed or deactivated it.
        if (!comp || comp->IsDestroying() || !comp->gameObject()->activeInHierarchy()) continue;
        Collider2D* other = otherRef.Get();
        if (!other) return;  // destroyed by an earlier receiver: the report ends here
        if (r.trigger) listener->OnTriggerEnter2D(*other);
        else listener->OnCollisionEnter2D(collision);
    }
}

// ---------------------------------------------------------------- queries

namespace {

class CollectQuery : public b2QueryCallback {
public:
    std::function<bool(b2Fixture*)> test;
    bool hitTriggers = true;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
        if (!hitTriggers && f->IsSensor()) return true;
        Collider2D* c = ColliderOf(f);
        // A collider with several matching shapes is listed once. One whose shape failed the test
        // is not in the list yet, so its remaining shapes still get their chance.
        if (!c || std::find(found.begin(), found.end(), c) != found.end()) return true;
        if (test(f)) found.push_back(c);
        return true;
    }
};

void SortByDepth(std::vector<Collider2D*>& list) {
    std::stable_sort(list.begin(), list.end(), [](Collider2D* a, Collider2D* b) {
        const float za = a->transform()->position().z, zb = b->transform()->position().z;
        if (za != zb) return za < zb;
        // Breaks ties at equal z, so the order does not depend on how Box2D walks its tree.
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

}  // namespace

std::vector<Collider2D*> PhysicsSystem2D::OverlapPointAll(Vector2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
    // Transforms changed since the last step count in the query straight away.
    SyncTransforms();
    const b2Vec2 p = B2(point);
    CollectQuery q;
    q.hitTriggers = queriesHitTriggers;
    // Edge shapes enclose no area and Box2D's TestPoint is false for them, so a point query does
    // not find them.
    q.test = [&](b2Fixture* f) { return f->TestPoint(p); };
    b2AABB box;
    // The box merely selects candidates, and its small margin gives it some extent; TestPoint
    // decides exactly.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&q, box);
    SortByDepth(q.found);
    return q.found;
}

std::vector<Collider2D*> PhysicsSystem2D::OverlapCircleAll(Vector2 center, float radius) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) return {};
    // A negative radius is treated as 0.
    radius = std::max(radius, 0.f);
    SyncTransforms();
    b2CircleShape circle;
    circle.m_p = B2(center);
    circle.m_radius = radius;
    b2Transform identity;
    // The circle's centre is already in world space, so it needs no transform, while the fixture's
    // shape uses that of its body.
    identity.SetIdentity();
    CollectQuery q;
    q.hitTriggers = queriesHitTriggers;
    q.test = [&](b2Fixture* f) {
        const b2Shape* shape = f->GetShape();
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            if (b2TestOverlap(&circle, 0, shape, i, identity, f->GetBody()->GetTransform())) return true;
        }
        return false;
    };
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(radius, radius);
    box.upperBound = circle.m_p + b2Vec2(radius, radius);
    world_->QueryAABB(&q, box);
    SortByDepth(q.found);
    return q.found;
}

}  // namespace engine

#ifndef __EMSCRIPTEN__
// Box2D times the phases of every step for its profile (b2World::GetProfile), which nothing here
// reads: two clock reads per time-of-impact search alone were a twentieth of a headless frame.
// These definitions take the place of the shared library's own (its calls go through the PLT), so
// the profile reads zero. The browser build links Box2D statically and keeps its clock.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
// Box2D puts this value into its timing statistics and not into the motion, so a constant does not
// alter a step's result.
float b2Timer::GetMilliseconds() const { return 0.f; }
#endif
