// 2D physics: the simulation switch, contact and trigger reports, activation, teleports, scale,
// queries, interpolation and scene changes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactListener2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Frame counts below turn into time through this: Frames(50, kStep) is one second, so a body at
// speed 1 without gravity moves 1 unit.
constexpr double kStep = 0.02;  // one fixed step per frame

// Records the reports it receives as "collision:<other>" / "trigger:<other>" (and, in a shared
// sink, prefixed with its own object's name).
class ContactProbe : public Component, public ContactListener2D {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The other object may have been destroyed by an earlier callback for the same contact, in
        // which case the handle reads null and the entry says so.
        Note("collision:" + (c.gameObject() ? c.gameObject()->name() : std::string("<gone>")));
        // Runs after the entry is noted, so a handler that destroys the other object does not
        // change what was recorded.
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger:" + other.gameObject()->name()); }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
    std::vector<std::string>* sink = nullptr;
    std::function<void(const Collision2D&)> onCollision;

private:
    void Note(const std::string& entry) {
        log.push_back(entry);
        // The shared sink keeps the order of reports across several probes, which the separate
        // logs cannot show.
        if (sink) sink->push_back(name() + ":" + entry);
    }
};

class PhysicsTest : public jjtest::EngineTest {
protected:
    // Makes a body that falls under gravity unless a test changes it. With the default radius it
    // rests on a floor at y = 0 with its centre at 0.5, which is where the limits of 0.4 and 0.6
    // in the tests come from.
    GameObject* Ball(const std::string& name, Vector2 at, float radius = 0.5f) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition({at.x, at.y, 0});
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return g;
    }
    // A static slab 20 wide whose top is at y.
    GameObject* Floor(const std::string& name, float y) {
        // Without a rigidbody the collider is static. The box is 1 high and centred half a unit
        // below y, which puts its top at y; it spans x from -10 to 10.
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition({0, y - 0.5f, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({20, 1});
        return g;
    }
    // Reads the transform, which for an interpolated body differs from Rigidbody2D::position().
    static Vector2 Pos(GameObject* g) {
        const Vector3 p = g->transform()->position();
        return {p.x, p.y};
    }
    PhysicsSystem2D& Sys() { return E().System<PhysicsSystem2D>(); }
};

// Box2D's own phase timings are not taken (nothing reads them; the clock reads cost a
// twentieth of a headless frame): a step with falling bodies and time-of-impact searches
// leaves its profile at zero, and the bodies land as ever.
TEST_F(PhysicsTest, StepsLeaveBoxProfileUntimed) {
    Floor("floor", 0);
    GameObject* ball = Ball("ball", {0, 3});
    // At 30 units per second the ball covers 0.6 in a step, more than its radius, so the landing
    // calls for the time-of-impact search.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, -30});
    // A pile, so a step lasts well over the clock's microsecond.
    for (int i = 0; i < 60; ++i) Ball("pile" + std::to_string(i), {(i % 12) * 1.1f - 6, 2.f + (i / 12) * 1.1f});
    Frames(60, kStep);
    const b2Profile& p = Sys().world().GetProfile();
    // The profile holds the figures of the last step. Exact zeros are expected, since a timed step
    // would leave at least a small positive value.
    EXPECT_EQ(p.step, 0.f);
    EXPECT_EQ(p.solveTOI, 0.f);
    EXPECT_EQ(p.collide, 0.f);
    EXPECT_LT(Pos(ball).y, 3.f);
    EXPECT_GT(Pos(ball).y, 0.4f);
}

// ---------------------------------------------------------------- the simulation switch

TEST_F(PhysicsTest, WithAutomaticSimulationOffNothingMovesUntilSimulateIsCalled) {
    Floor("floor", 0);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i) {
        balls.push_back(Ball("ball" + std::to_string(i), {i * 1.5f - 3, 3.f}));
        balls.back()->GetComponent<Rigidbody2D>()->SetVelocity({1, 2});
    }
    auto* probe = balls[0]->AddComponent<ContactProbe>();
    // Switched off before the first frame, so the start positions below are those the balls were
    // created at.
    Physics2D::SetAutoSimulation(false);
    std::vector<Vector2> start;
    for (auto* b : balls) start.push_back(Pos(b));
    Frames(100, kStep);
    for (std::size_t i = 0; i < balls.size(); ++i) {
        // Compared exactly: two seconds of frames must not change a single bit of the position.
        EXPECT_EQ(Pos(balls[i]), start[i]);
        EXPECT_EQ(balls[i]->GetComponent<Rigidbody2D>()->velocity(), Vector2(1, 2)) << "velocity is kept, not lost";
    }
    EXPECT_TRUE(probe->log.empty());

    // A manual step moves them by exactly one step, whatever the switch says.
    ASSERT_TRUE(Physics2D::Simulate(0.02f));
    // Checked on x because gravity does not act there: velocity 1 x 0.02 s = 0.02, whereas y would
    // also depend on gravity.
    EXPECT_NEAR(Pos(balls[0]).x, start[0].x + 0.02f, 1e-4);
    Physics2D::SetAutoSimulation(true);
    Frames(100, kStep);
    EXPECT_LT(Pos(balls[0]).y, 0.6f) << "back on: gravity pulls it onto the floor";
    // The contact is reported when it begins; the steps spent resting on the floor add no further
    // entries.
    EXPECT_EQ(probe->Count("collision:floor"), 1);
}

// ---------------------------------------------------------------- reports

TEST_F(PhysicsTest, TriggerEnteredByAMovingBodyReportsOnceToBothSides) {
    auto* zone = GameObject::Create("zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    // The zone covers y from -0.5 to 0.5, so a ball of radius 0.5 overlaps it while its centre is
    // between 1 and -1.
    box->SetSize({4, 1});
    box->SetIsTrigger(true);
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    auto* ball = Ball("ball", {0, 3});
    auto* ballProbe = ball->AddComponent<ContactProbe>();
    Frames(75, kStep);  // falls through the zone (overlapping it for several steps) and beyond
    EXPECT_LT(Pos(ball).y, -2.f) << "a trigger pushes nothing";
    // The whole log is compared, so a repeated trigger entry or a collision entry beside it would
    // fail the test too.
    EXPECT_EQ(zoneProbe->log, std::vector<std::string>{"trigger:ball"});
    EXPECT_EQ(ballProbe->log, std::vector<std::string>{"trigger:zone"});
}

TEST_F(PhysicsTest, ATriggerMovedByCodeFindsSleepingBodiesOnce) {
    // Like the knife: a trigger without a rigidbody swept across a pile at rest.
    Floor("floor", 0);
    auto* a = Ball("a", {0, 0.5f});
    auto* b = Ball("b", {2, 0.5f});
    Frames(100, kStep);
    // The case depends on both balls being asleep: Box2D does not update a contact unless one of
    // its bodies is awake and not static, and the knife has no rigidbody to be the awake one.
    ASSERT_TRUE(a->GetComponent<Rigidbody2D>()->IsSleeping());
    ASSERT_TRUE(b->GetComponent<Rigidbody2D>()->IsSleeping());
    auto* knife = GameObject::Create("knife");
    knife->transform()->SetPosition({-3, 0.5f, 0});
    auto* blade = knife->AddComponent<BoxCollider2D>();
    blade->SetSize({0.2f, 0.4f});
    blade->SetIsTrigger(true);
    auto* probe = knife->AddComponent<ContactProbe>();
    for (int i = 0; i < 50; ++i) {  // 9.6 units per second, moved each frame as a tween would
        // A frame moves the blade 0.192, less than its width of 0.2, so it cannot jump over a
        // ball. After 50 frames it has gone 9.6 units, from x = -3 to 6.6, past both balls.
        knife->transform()->SetPosition(knife->transform()->position() + Vector3(9.6f * 0.02f, 0, 0));
        Frames(1, kStep);
    }
    EXPECT_GT(knife->transform()->position().x, 5.f);
    // The order follows the sweep: a lies at x = 0 and b at x = 2. One entry for each shows that
    // the frames spent overlapping a ball are not reported again.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"trigger:a", "trigger:b"}));
    EXPECT_NEAR(Pos(a).x, 0.f, 1e-3) << "a trigger pushes nothing";
}

TEST_F(PhysicsTest, TwoBombsTouchingReportToBothAndMayTurnEachOtherIntoTriggersInTheCallback) {
    // Like two line bombs merging: the first handler marks both and makes both triggers without
    // gravity; the second handler sees the mark and does nothing.
    Floor("floor", 0);
    auto* a = Ball("bombA", {-2, 0.5f});
    auto* b = Ball("bombB", {2, 0.5f});
    // The surfaces start 3 apart and close at 6 units per second, so the bombs meet after about
    // half a second, well within the 60 frames.
    a->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
    b->GetComponent<Rigidbody2D>()->SetVelocity({-3, 0});
    bool merged = false;
    int handlersThatActed = 0;
    auto merge = [&](const Collision2D& c) {
        // The name check lets contacts with the floor pass without using up the mark; rfind with
        // position 0 is a test for the prefix "bomb".
        if (merged || !c.gameObject() || c.gameObject()->name().rfind("bomb", 0) != 0) return;
        merged = true;
        ++handlersThatActed;
        // The report names both sides: gameObject() is the other object and otherCollider()
        // belongs to the one receiving the report. Changing both here is what leaves the second
        // handler nothing to do.
        for (GameObject* g : {c.otherCollider()->gameObject(), c.gameObject()}) {
            g->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
            g->GetComponent<Rigidbody2D>()->SetGravityScale(0);
            g->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        }
    };
    auto* pa = a->AddComponent<ContactProbe>();
    auto* pb = b->AddComponent<ContactProbe>();
    auto* pa2 = a->AddComponent<ContactProbe>();  // every implementing component gets the report
    pa->onCollision = merge;
    pb->onCollision = merge;
    Frames(60, kStep);
    // Entries are counted instead of comparing whole logs, because the probes also note the
    // contact with the floor. Both bombs get their report even though the first handler has
    // already turned the colliders into triggers.
    EXPECT_EQ(pa->Count("collision:bombB"), 1);
    EXPECT_EQ(pb->Count("collision:bombA"), 1);
    EXPECT_EQ(pa2->Count("collision:bombB"), 1);
    EXPECT_EQ(handlersThatActed, 1);
    // As triggers without gravity they stay up and pass through each other without a push.
    const Vector2 pA = Pos(a), pB = Pos(b);
    // The bombs stopped where they touched, about 1 apart, so moving a by 1 carries it right onto
    // b. With solid colliders b would be pushed; as triggers b must stay where it was.
    a->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Frames(50, kStep);
    EXPECT_NEAR(Pos(a).x - pA.x, 1.f, 1e-3);
    EXPECT_NEAR(Pos(a).y, pA.y, 1e-4);
    EXPECT_NEAR(glm::length(Pos(b) - pB), 0.f, 1e-4);
}

TEST_F(PhysicsTest, ACollidersManyShapesReportOncePerPairOfColliders) {
    // A ball settling into a V touches both of its segments; one rolling into an upward bend of a
    // chain goes from one segment to the next while still touching: one report each.
    auto* vee = GameObject::Create("vee");
    // The V is y = |x|, so the ball comes to rest against both slopes with its centre about 0.5 x
    // 1.414 = 0.71 above the corner.
    vee->AddComponent<EdgeCollider2D>()->SetPoints({{-2, 2}, {0, 0}, {2, 2}});
    auto* veeProbe = vee->AddComponent<ContactProbe>();
    auto* track = GameObject::Create("track");
    // The bend at x = 9 rises 0.3 over 3 units. The roller starts 1 unit before it and must still
    // be touching the first segment when it reaches the second.
    track->AddComponent<EdgeCollider2D>()->SetPoints({{6, 0}, {9, 0}, {12, 0.3f}});
    auto* trackProbe = track->AddComponent<ContactProbe>();
    Ball("ball", {0, 3});
    auto* roller = Ball("roller", {8, 0.5f});
    roller->GetComponent<Rigidbody2D>()->SetVelocity({1.5f, 0});
    // Points along a straight run make no joints to bump over.
    auto* road = GameObject::Create("road");
    road->AddComponent<EdgeCollider2D>()->SetPoints({{20, 0}, {22, 0}, {24, 0}, {26, 0}, {40, 0}});
    // Five points on one line become a single segment, so there are no inner ends for the racer to
    // catch on.
    EXPECT_EQ(road->GetComponent<EdgeCollider2D>()->shapeCount(), 1);
    auto* roadProbe = road->AddComponent<ContactProbe>();
    auto* racer = Ball("racer", {21, 0.5f});
    racer->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    Frames(100, kStep);
    EXPECT_GT(Pos(roller).x, 9.3f) << "past the bend";
    EXPECT_GT(Pos(racer).x, 26.2f) << "over all the points";
    EXPECT_EQ(veeProbe->log, std::vector<std::string>{"collision:ball"});
    EXPECT_EQ(trackProbe->log, std::vector<std::string>{"collision:roller"});
    // An exact log shows that the racer neither bounced off and landed again nor was reported once
    // for each point it passed.
    EXPECT_EQ(roadProbe->log, std::vector<std::string>{"collision:racer"});
}

TEST_F(PhysicsTest, CallbacksMayDestroyObjectsWhoseReportsAreStillQueued) {
    Floor("floor", 0);
    // The fall heights are matched: b drops from 3 to 1.5 on top of a, and c from 2 to 0.5 on the
    // floor. Both fall 1.5, so their contacts begin in the same step and are queued together.
    auto* a = Ball("a", {0, 0.5f});
    auto* b = Ball("b", {0, 3});  // lands on a...
    auto* c = Ball("c", {5, 2});  // ...in the same step as c lands on the floor
    std::vector<std::string> seen;
    for (auto* g : {a, b, c}) g->AddComponent<ContactProbe>()->sink = &seen;
    // Probes on one object are called in the order they were added here: the first notes b, this
    // one destroys it, and the one added below must then be skipped.
    auto* killer = a->AddComponent<ContactProbe>();
    killer->onCollision = [&](const Collision2D& col) {
        // The contact with the floor also arrives here and must not set off the destruction.
        if (col.gameObject() != b) return;
        DestroyImmediate(b);
        DestroyImmediate(c);
        EXPECT_EQ(col.gameObject(), nullptr) << "handles in the report read empty";
        // A step from within a callback is refused with false and a log line, which is looked for
        // after the frames.
        EXPECT_FALSE(Physics2D::Simulate(0.02f)) << "no nested step from a callback";
    };
    a->AddComponent<ContactProbe>()->sink = &seen;  // after the killer: b is gone, no report
    LogCapture logs;
    Frames(60, kStep);
    // Exactly one: the probe before the killer noted b, and the one after it was not called. Two
    // would mean that reports are still delivered for a destroyed object.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a:collision:b"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a:collision:<gone>"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "b:collision:a"), 0) << "b's side is skipped: b is gone";
    EXPECT_TRUE(logs.Contains("Simulate called from inside"));
    // The floor counts as well: a collider without a rigidbody still has a body in the world.
    EXPECT_EQ(Sys().bodyCount(), 2u) << "floor and a are left";
}

// ---------------------------------------------------------------- activation and teleports

TEST_F(PhysicsTest, ABodyOnADeactivatedObjectNoLongerCollides) {
    auto* barrier = Floor("barrier", 0);
    auto* ball = Ball("ball", {0, 0.5f});
    Frames(100, kStep);
    ASSERT_TRUE(ball->GetComponent<Rigidbody2D>()->IsSleeping()) << "at rest long enough to sleep";
    // No force acts on the sleeping ball at this point, so taking the barrier away has to wake it;
    // otherwise it would hang in the air.
    barrier->SetActive(false);
    EXPECT_FALSE(barrier->GetComponent<BoxCollider2D>()->isInWorld());
    Frames(50, kStep);
    EXPECT_LT(Pos(ball).y, -2.f) << "the resting ball woke and fell through where the barrier was";

    // A deactivated ball is not hit either; back on, it re-enters where its transform is, at rest.
    barrier->SetActive(true);
    auto* other = Ball("other", {0, 3});
    // Placed just where the other ball will come to rest. If it were still hit, the other one
    // would stop on top of it at y = 1.5 instead of 0.5.
    ball->transform()->SetPosition({0, 0.5f, 0});
    ball->SetActive(false);
    Frames(50, kStep);
    EXPECT_LT(Pos(other).y, 0.6f);
    EXPECT_GT(Pos(other).y, 0.4f) << "rests on the barrier, not on the deactivated ball";
    // Cleared away first, as both balls would otherwise occupy the same spot once this one is
    // back.
    other->SetActive(false);
    ball->SetActive(true);
    // The ball was falling before it was deactivated; that speed must not come back with it. No
    // frame runs in between, so the state is the one set on activation.
    EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->velocity(), Vector2(0, 0));
    EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->position(), Vector2(0, 0.5f));
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsTheBody) {
    auto* container = GameObject::Create("container");
    auto* ball = GameObject::Create("ball", container->transform());
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    ball->AddComponent<CircleCollider2D>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Frames(10, kStep);
    // Ten frames have taken the ball to x = 0.2. The new place replaces that, and the next step
    // adds its 0.02 to 5.
    ball->transform()->SetPosition({5, 5, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), ball->GetComponent<CircleCollider2D>()) << "queries see it at once";
    Frames(1, kStep);
    EXPECT_NEAR(rb->position().x, 5.02f, 1e-4) << "velocity kept across the teleport";
    EXPECT_NEAR(ball->transform()->position().z, 2.f, 1e-5) << "the step keeps z";

    // Moving the parent moves the child body with it; rotation carries over as an angle.
    container->transform()->SetPosition({-10, 0, 0});
    ball->transform()->SetEulerAngles({0, 0, 90});
    Frames(1, kStep);
    // The ball was at 5.02, the parent's move makes that -4.98, and one more step of 0.02 gives
    // -4.96.
    EXPECT_NEAR(rb->position().x, -5 + 0.04f, 1e-3);
    // Rigidbody2D::rotation() is in degrees, like the Euler angle set on the transform.
    EXPECT_NEAR(rb->rotation(), 90.f, 1e-2);
}

TEST_F(PhysicsTest, MovingAStaticColliderWakesWhatRestsOnIt) {
    auto* floor = Floor("floor", 0);
    auto* ball = Ball("ball", {0, 0.5f});
    Frames(100, kStep);
    ASSERT_TRUE(ball->GetComponent<Rigidbody2D>()->IsSleeping());
    // This sets the centre, so the top moves to -2.5 and the ball should come to rest at -2. Below
    // -2.6 its centre would be under the surface.
    floor->transform()->SetPosition({0, -3, 0});
    Frames(50, kStep);
    EXPECT_LT(Pos(ball).y, -1.f);
    EXPECT_GT(Pos(ball).y, -2.6f) << "lands on the floor's new place";
}

TEST_F(PhysicsTest, CircleColliderScaleFollowsTheTransform) {
    auto* parent = GameObject::Create("parent");
    auto* ball = GameObject::Create("ball", parent->transform());
    auto* circle = ball->AddComponent<CircleCollider2D>();  // radius 0.5, static
    circle->SetOffset({1, 0});
    EXPECT_TRUE(circle->OverlapPoint({1.4f, 0}));
    // With offset 1 and radius 0.5 the circle covers x from 0.5 to 1.5, which puts 1.4 inside and
    // 1.7 outside.
    EXPECT_FALSE(circle->OverlapPoint({1.7f, 0}));
    ball->transform()->SetLocalScale({1.5f, 0.5f, 1});  // radius follows the larger axis
    // The offset becomes 1.5 and the radius 0.75, so the edge is at 2.25 and 2.2 is inside. A
    // radius that followed the y scale would end at 1.75.
    EXPECT_TRUE(circle->OverlapPoint({1.5f + 0.7f, 0})) << "the offset scales too";
    parent->transform()->SetLocalScale({2, 2, 1});
    // With the parent's scale the ball is 3 wide and 1 high in world terms: offset 3, radius 1.5,
    // edge at 4.5. The two points lie 0.1 on either side of it.
    EXPECT_TRUE(circle->OverlapPoint({3 + 1.4f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({3 + 1.6f, 0}));

    // A growing dynamic circle on a floor lifts itself instead of sinking in.
    Floor("floor", 0);
    auto* fruit = Ball("fruit", {8, 0.5f});
    Frames(20, kStep);
    fruit->transform()->SetLocalScale({2, 2, 1});
    Frames(30, kStep);
    // The doubled radius of 1 starts half sunk into the floor; the solver has 30 frames to push
    // the centre up from 0.5 to 1.
    EXPECT_NEAR(Pos(fruit).y, 1.f, 0.02f);
}

// ---------------------------------------------------------------- bodies and colliders

TEST_F(PhysicsTest, CollidersJoinTheNearestRigidbodyAndMassComesFromDensity) {
    auto* g = GameObject::Create("body");
    auto* circle = g->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr) << "static until a rigidbody comes";
    auto* rb = g->AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    circle->SetDensity(2);
    // Mass is density times area: 2 x pi x 0.5 x 0.5, about 1.571.
    EXPECT_NEAR(rb->mass(), 2 * 3.14159265f * 0.25f, 1e-4);
    auto* child = GameObject::Create("child", g->transform());
    child->transform()->SetLocalPosition({2, 0, 0});
    auto* box = child->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb) << "a child's collider is a shape of the parent body";
    // The child's box adds 1 by its own size and density; the 2 set on the circle does not spread
    // to it.
    EXPECT_NEAR(rb->mass(), 2 * 3.14159265f * 0.25f + 1.f, 1e-4);
    rb->SetMass(3);
    // Setting a mass by hand turns off the sum over the colliders, so the 3 stands whatever their
    // densities are.
    EXPECT_FALSE(rb->useAutoMass());
    EXPECT_NEAR(rb->mass(), 3.f, 1e-5);

    // Without the rigidbody the colliders stay in the world as static ones.
    Destroy(rb);
    // No frame runs after Destroy, so the colliders must already have been handed over when these
    // lines read them.
    EXPECT_TRUE(circle->isInWorld());
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), box);
}

TEST_F(PhysicsTest, KinematicAndStaticBodiesIgnoreGravity) {
    auto* kin = Ball("kin", {0, 0});
    kin->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    kin->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
    auto* fixed = Ball("fixed", {3, 0});
    fixed->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    auto* off = Ball("off", {6, 0});
    off->GetComponent<Rigidbody2D>()->SetSimulated(false);
    Frames(50, kStep);
    // A kinematic body still follows its velocity: 1 unit per second for 50 steps of 0.02 is 1
    // unit, with nothing taken off by gravity.
    EXPECT_NEAR(Pos(kin).y, 1.f, 1e-3);
    EXPECT_EQ(Pos(fixed), Vector2(3, 0));
    EXPECT_EQ(Pos(off), Vector2(6, 0));
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), nullptr) << "a body out of the simulation is not queried";
}

TEST_F(PhysicsTest, BadSettingsAreLoggedAndIgnored) {
    auto* g = Ball("ball", {0, 0});
    auto* circle = g->GetComponent<CircleCollider2D>();
    auto* rb = g->GetComponent<Rigidbody2D>();
    LogCapture logs;
    circle->SetRadius(-1);
    circle->SetRadius(std::nanf(""));
    rb->SetMass(0);
    rb->SetVelocity({INFINITY, 0});
    circle->SetFriction(-0.1f);
    // Each refused call leaves the value that was there before: the radius and friction from
    // creation, mass still taken from density, and no velocity.
    EXPECT_EQ(circle->radius(), 0.5f);
    EXPECT_TRUE(rb->useAutoMass());
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    EXPECT_EQ(circle->friction(), 0.4f);
    // Five bad calls give five entries, one each. Read before the degenerate shapes below, so what
    // those may log does not count.
    EXPECT_EQ(logs.Entries().size(), 5u);
    // Degenerate geometry: in the world, with no shape, and nothing breaks.
    auto* edge = GameObject::Create("edge")->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{0, 0}});
    EXPECT_TRUE(edge->isInWorld());
    EXPECT_EQ(edge->shapeCount(), 0);
    // A circle of scale zero has no area to make a shape from. The collider drops its shape, and
    // once the scale is back it builds it again.
    g->transform()->SetLocalScale({0, 0, 1});
    Frames(3, kStep);
    EXPECT_EQ(circle->shapeCount(), 0);
    g->transform()->SetLocalScale({1, 1, 1});
    Frames(1, kStep);
    EXPECT_EQ(circle->shapeCount(), 1);
}

// ---------------------------------------------------------------- queries

TEST_F(PhysicsTest, OverlapQueriesFindCollidersLowestZFirst) {
    auto* back = GameObject::Create("back");
    back->transform()->SetPosition({0, 0, 1});
    back->AddComponent<BoxCollider2D>()->SetSize({4, 4});
    auto* front = GameObject::Create("front");
    front->transform()->SetPosition({0, 0, -1});
    auto* frontCircle = front->AddComponent<CircleCollider2D>();
    auto* zone = GameObject::Create("zone");
    zone->transform()->SetPosition({3, 0, 0});
    auto* trigger = zone->AddComponent<CircleCollider2D>();
    trigger->SetIsTrigger(true);
    auto* wall = GameObject::Create("wall")->AddComponent<EdgeCollider2D>();
    wall->SetPoints({{-5, 0}, {5, 0}});

    // The box, the circle and the wall all meet at the origin; of those with an inside there, the
    // circle has the lowest z, -1 against 1.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), frontCircle);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u) << "an edge has no inside";
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f})->gameObject(), back);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), nullptr);
    // The query reaches x from 1.95 to 3.25: past the box's side at 2, into the trigger that
    // begins at 2.5, and across the wall at y = 0. The front circle ends at 0.5, out of reach.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.6f, 0}, 0.65f).size(), 3u) << "the box's side, the trigger, the wall";
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.6f, 0}, 0.65f).size(), 2u);
    Physics2D::SetQueriesHitTriggers(true);
    // The trigger's radius and the query's add up to 0.75: centres 0.7 apart touch and 0.8 apart
    // do not. The wall is 0.7 below and the query reaches just 0.25, so it cannot answer here.
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0.7f}, 0.25f), trigger);
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0.8f}, 0.25f), nullptr);
    frontCircle->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject(), back);
    // A point that is not a number must give an empty result instead of reaching the world's
    // search.
    EXPECT_TRUE(Physics2D::OverlapPointAll({NAN, 0}).empty());
}

// One outline and what decomposing it should give. An outline that is not simple expects no pieces
// and a result of false.
struct PolygonCase {
    const char* name;
    std::vector<Vector2> outline;
    std::size_t pieces;
    bool simple;
};

class PolygonDecompositionTest : public ::testing::TestWithParam<PolygonCase> {};

// Shoelace formula: sums the cross products of neighbouring corners, with the modulo joining the
// last to the first. The sign depends on the winding, so fabs makes both directions equal: the
// clockwise unit square sums to -2 and yields 1.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) / 2;
}

TEST_P(PolygonDecompositionTest, PiecesAreConvexAndCoverTheOutline) {
    const auto& c = GetParam();
    std::vector<std::vector<Vector2>> pieces;
    EXPECT_EQ(DecomposePolygon(c.outline, pieces), c.simple);
    EXPECT_EQ(pieces.size(), c.pieces);
    // There is no area to compare for a refused outline; that it left no pieces was checked just
    // above.
    if (!c.simple) return;
    float total = 0;
    for (const auto& p : pieces) {
        // Box2D's polygon shapes hold at most eight vertices, so a larger piece could not become a
        // shape.
        EXPECT_LE(p.size(), 8u);
        total += Area(p);
    }
    // Equal areas mean that the pieces together neither leave out part of the outline nor count a
    // part twice.
    EXPECT_NEAR(total, Area(c.outline), 1e-4);
}

// Convex outlines of up to eight points stay whole. The others expect the n - 2 triangles of a
// triangulation: 6 - 2 = 4 for the L and the notch, and 10 - 2 = 8 for the decagon, which is
// convex but has too many corners. The line has no area and the bow tie crosses itself, so both
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonDecompositionTest,
    ::testing::Values(
        PolygonCase{"square_clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, true},
        PolygonCase{"l_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4, true},
        PolygonCase{"decagon", {{1, 0}, {0.81f, 0.59f}, {0.31f, 0.95f}, {-0.31f, 0.95f}, {-0.81f, 0.59f}, {-1, 0},
                                {-0.81f, -0.59f}, {-0.31f, -0.95f}, {0.31f, -0.95f}, {0.81f, -0.59f}}, 8, true},
        PolygonCase{"convex_with_collinear_points", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, true},
        PolygonCase{"notch_with_collinear_points", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 4, true},
        PolygonCase{"line", {{0, 0}, {1, 1}, {2, 2}}, 0, false},
        PolygonCase{"bow_tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ConcavePolygonColliderHasNoInsideInItsNotch) {
    auto* g = GameObject::Create("l");
    auto* poly = g->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // One point in each arm of the L, then one in the corner cut out between x 1 to 2 and y 1 to
    // 2.
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
    LogCapture logs;
    poly->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    EXPECT_TRUE(logs.Contains("is not a simple polygon"));
}

// ---------------------------------------------------------------- interpolation

TEST_F(PhysicsTest, InterpolationDrawsBetweenTheLastTwoStepsAndYieldsToCode) {
    auto* plain = Ball("plain", {0, 0});
    auto* smooth = Ball("smooth", {0, 5});
    for (auto* g : {plain, smooth}) {
        g->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        g->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    }
    smooth->GetComponent<Rigidbody2D>()->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    // Frames shorter than the step leave time over: 0.03 - 0.02 = 0.01 is half a step, so the
    // drawn x is half-way from 0 to 0.02.
    Frames(2, 0.015);  // t = 0.03: one step at 0.02, drawn half-way into the next
    EXPECT_NEAR(Pos(plain).x, 0.02f, 1e-5);
    EXPECT_NEAR(Pos(smooth).x, 0.01f, 1e-4) << "blend of the poses at 0 and 0.02";
    EXPECT_NEAR(smooth->GetComponent<Rigidbody2D>()->position().x, 0.02f, 1e-5) << "the body itself is not moved";
    Frames(1, 0.015);  // t = 0.045: second step at 0.04
    // At 0.045 the time left is 0.005, a quarter of a step, so the blend runs from 0.02 towards
    // 0.04 and shows 0.025.
    EXPECT_NEAR(Pos(smooth).x, 0.02f + 0.25f * 0.02f, 1e-4);

    smooth->transform()->SetPosition({10, 5, 0});  // code wins over the blend
    Frames(1, 0.015);
    // The third step falls in this frame and starts from the place set by code: 10 + 0.02. Had the
    // blend written its own pose back, the body would have gone on from 0.04.
    EXPECT_NEAR(smooth->GetComponent<Rigidbody2D>()->position().x, 10.02f, 1e-4);
    // The older pose must have been replaced as well; blending from 0.04 to 10.02 would draw the
    // ball far from 10.
    EXPECT_NEAR(Pos(smooth).x, 10.f, 0.03f);
}

// ---------------------------------------------------------------- scenes

TEST_F(PhysicsTest, AnUnloadedSceneTakesItsWorldAndSurvivorsCarryOn) {
    SceneManager::RegisterScene("next", [](Scene&) { GameObject::Create("empty"); });
    Floor("floor", 0);
    Ball("doomed", {0, 3});
    auto* keeper = Ball("keeper", {10, 3});
    keeper->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    keeper->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    // Moves the ball out of the scene's fate: the floor and the doomed ball go with the scene,
    // which takes the body count from 3 to 1.
    DontDestroyOnLoad(keeper);
    Frames(5, kStep);
    EXPECT_EQ(Sys().bodyCount(), 3u);
    SceneManager::LoadScene("next");
    EXPECT_EQ(Sys().bodyCount(), 1u);
    // Read before another frame runs, so the velocity has to come through the scene change itself.
    EXPECT_EQ(keeper->GetComponent<Rigidbody2D>()->velocity(), Vector2(1, 0));
    const float x = Pos(keeper).x;
    Frames(5, kStep);
    // Five steps of 0.02 at speed 1 add 0.1, which shows that the kept body is still being
    // simulated.
    EXPECT_NEAR(Pos(keeper).x, x + 0.1f, 1e-4);
}

}  // namespace
