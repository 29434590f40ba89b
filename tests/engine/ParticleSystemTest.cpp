/*
 * Steps particle systems through engine frames and checks how they emit, age, stop, pass commands
 * to children and reach the renderer. The fixture's helpers make systems that wait for Play and
 * cut them down to one burst, while a listener component counts the stop reports. Tests set a
 * system up first, then start it and advance time, and only then read counts, positions or
 * recorded draws. The last test plays one seeded effect with and without a watcher and compares
 * the two histories.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleTest : public jjtest::EngineTest {
protected:
    // The order matters: playOnAwake is cleared while the object is still inactive, because
    // activation is what would start the system. The caller gets an active system that waits for
    // Play.
    ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->SetActive(false);  // so it does not start by itself when added
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        go->SetActive(true);
        return ps;
    }
    // A one-shot burst: count particles at once, nothing after.
    static void OneShot(ParticleSystem* ps, int count, float lifetime) {
        // The duration is shorter than the lifetimes the tests pass, so the system's end is set by
        // the death of its particles, not by the duration. Speed is 0, so particles stay put
        // unless a test overrides it after this call.
        ps->main.loop = false;
        ps->main.duration = 0.1f;
        ps->main.startLifetime = lifetime;
        ps->main.startSpeed = 0.f;
        ps->emission.rateOverTime = 0.f;
        ps->emission.bursts = {ParticleSystem::Burst{0, static_cast<float>(count), 1, 0.01f, 1}};
    }
};

// Counts stop reports by name, the way an effect controller hears of them.
class StopListener : public Component {
public:
    void Awake() override {
        RegisterHandler("OnParticleSystemStopped", std::function<void()>([this] { ++stops; }));
    }
    int stops = 0;
};

// The longest start lifetime is the largest over the root and its children, where a constant
// counts as itself. Each case is asked twice, without and with inactive systems.
TEST_F(ParticleTest, ParticleTimeRule) {
    struct Child {
        MinMaxCurve lifetime;
        bool emissionOn = true;
        bool active = true;
    };
    struct Case {
        const char* what;
        MinMaxCurve rootLifetime;
        std::vector<Child> children;
        float expected;
        float expectedWithInactive;
    };
    // The curves hold values well above 0, so a result of 0 shows that they were left out and not
    // merely small.
    const auto curve = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 9, 1, 9));
    // In the last case the children have 7 (inactive) and 0.9: the plain call gives max(0.4, 0.9)
    // = 0.9, the one with inactive systems 7. The two constants are given larger first, so taking
    // simply the second would fail.
    const Case cases[] = {
        {"constants", 0.5f, {{1.2f}}, 1.2f, 1.2f},
        {"two constants count with the larger", 0.5f, {{MinMaxCurve::TwoConstants(2.0f, 0.3f)}}, 2.0f, 2.0f},
        {"curves count as 0", curve, {{MinMaxCurve::TwoCurves(AnimationCurve::Linear(0, 4, 1, 4), AnimationCurve::Linear(0, 8, 1, 8))}}, 0.f, 0.f},
        {"disabled emission is skipped", 0.4f, {{5.f, false}}, 0.4f, 0.4f},
        {"inactive children are skipped", 0.4f, {{7.f, true, false}, {0.9f}}, 0.9f, 7.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        ParticleSystem* root = MakeSystem("root");
        root->main.startLifetime = c.rootLifetime;
        for (const Child& ch : c.children) {
            ParticleSystem* ps = MakeSystem("child", root->transform());
            ps->main.startLifetime = ch.lifetime;
            ps->emission.enabled = ch.emissionOn;
            ps->gameObject()->SetActive(ch.active);
        }
        EXPECT_FLOAT_EQ(ParticleSystem::LongestStartLifetime(root), c.expected);
        EXPECT_FLOAT_EQ(ParticleSystem::LongestStartLifetime(root, true), c.expectedWithInactive);
        // An inactive root counts only when inactive systems are asked for.
        root->gameObject()->SetActive(false);
        // The children are inactive with their root, so nothing is left to count and the result is
        // 0.
        EXPECT_FLOAT_EQ(ParticleSystem::LongestStartLifetime(root), 0.f);
        EXPECT_FLOAT_EQ(ParticleSystem::LongestStartLifetime(root, true), c.expectedWithInactive);
    }
    // The cast gives the null a pointer type. A null root counts as 0.
    EXPECT_FLOAT_EQ(ParticleSystem::LongestStartLifetime(static_cast<ParticleSystem*>(nullptr)), 0.f);
}

TEST_F(ParticleTest, OneShotRunsItsLifetimeThenReportsItsStopOnce) {
    ParticleSystem* ps = MakeSystem("burst");
    auto* listener = ps->gameObject()->AddComponent<StopListener>();
    OneShot(ps, 12, 0.5f);
    ps->main.stopAction = ParticleSystemStopAction::Callback;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // One frame and 0.45 s stay just under the 0.5 s lifetime, so all 12 still live; the next 0.1
    // s takes them past it.
    RunFor(0.45);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_EQ(listener->stops, 0);
    RunFor(0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(listener->stops, 1);
    // A further second shows that the report is not repeated while the system stays stopped.
    RunFor(1);
    EXPECT_EQ(listener->stops, 1);
    // Played again, it runs and reports again.
    ps->Play();
    RunFor(0.7);
    EXPECT_EQ(listener->stops, 2);
}

TEST_F(ParticleTest, StopActionsDisableOrDestroy) {
    ParticleSystem* hide = MakeSystem("hide");
    OneShot(hide, 3, 0.2f);
    hide->main.stopAction = ParticleSystemStopAction::Disable;
    ParticleSystem* kill = MakeSystem("kill");
    OneShot(kill, 3, 0.2f);
    kill->main.stopAction = ParticleSystemStopAction::Destroy;
    // Taken before the system plays, because the object is gone afterwards: the Ref then tests
    // false, while the raw pointer kill may no longer be used.
    Ref<GameObject> killed(kill->gameObject());
    hide->Play();
    kill->Play();
    RunFor(0.3);
    EXPECT_FALSE(hide->gameObject()->activeSelf());
    EXPECT_FALSE(killed);
}

TEST_F(ParticleTest, RateEmissionStopAndClear) {
    ParticleSystem* ps = MakeSystem("rate");
    // Ten seconds outlast the whole test, so no particle dies of age and the counts show emission
    // alone.
    ps->main.startLifetime = 10.f;
    ps->emission.rateOverTime = 20.f;
    ps->main.maxParticles = 15;
    ps->Play();
    RunFor(0.5);
    // 20 per second for 0.5 s makes 10, with one to spare for frame rounding. Another second would
    // make 30, which maxParticles holds at 15.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    RunFor(1);
    EXPECT_EQ(ps->particleCount(), 15);  // capped
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    // Stopped refers to emission here: it is already true while 15 particles are still alive.
    EXPECT_TRUE(ps->isStopped());
    RunFor(0.5);
    EXPECT_EQ(ps->particleCount(), 15);  // stopping lets the living ones finish
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);

    // Emission switched off emits nothing while playing.
    ps->emission.enabled = false;
    ps->Play();
    RunFor(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
}

// Play, Clear and Stop reach the children by default, but Play does not start a child whose object
// is inactive. Stop(false) halts the root alone.
TEST_F(ParticleTest, ChildrenFollowPlayStopAndClear) {
    ParticleSystem* root = MakeSystem("root");
    ParticleSystem* child = MakeSystem("child", root->transform());
    ParticleSystem* hidden = MakeSystem("hidden", root->transform());
    hidden->gameObject()->SetActive(false);
    for (ParticleSystem* ps : {root, child, hidden}) ps->emission.rateOverTime = 30.f;
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());
    RunFor(0.5);
    EXPECT_GT(child->particleCount(), 0);
    root->Stop(false);
    EXPECT_FALSE(root->isEmitting());
    EXPECT_TRUE(child->isEmitting());
    root->Clear();
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
    // The root has already stopped emitting, yet the call must still be passed on to the child.
    root->Stop();
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleTest, StartDelayAndPlayOnAwake) {
    // MakeSystem is not used here because it switches playOnAwake off, and this test needs the
    // default.
    auto* go = GameObject::Create("auto");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    OneShot(ps, 5, 1.f);
    ps->main.startDelay = 0.3f;
    go->SetActive(true);  // plays by itself
    // Already playing during the delay, though nothing is emitted until 0.3 s: none at 0.25 s,
    // five at 0.35 s.
    EXPECT_TRUE(ps->isPlaying());
    RunFor(0.25);
    EXPECT_EQ(ps->particleCount(), 0);
    RunFor(0.1);
    EXPECT_EQ(ps->particleCount(), 5);
    // Deactivation clears without a stop report; activation starts afresh.
    auto* listener = go->AddComponent<StopListener>();
    ps->main.stopAction = ParticleSystemStopAction::Callback;
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(listener->stops, 0);
    go->SetActive(true);
    // The delay is served again after activation. Five particles, not ten, show that the first
    // burst did not survive.
    RunFor(0.35);
    EXPECT_EQ(ps->particleCount(), 5);
}

// The larger system has scale 2, so its particle must move half as far in local units to fall the
// same distance in the world. With no shape and no start speed, gravity is the only thing that
// moves it.
TEST_F(ParticleTest, GravityScalesWithTheWorldNotTheEffect) {
    ParticleSystem* small = MakeSystem("small");
    ParticleSystem* big = MakeSystem("big");
    big->transform()->SetLocalScale({2, 2, 2});
    for (ParticleSystem* ps : {small, big}) {
        OneShot(ps, 1, 5.f);
        ps->shape.enabled = false;
        ps->main.gravityModifier = 1.f;
        ps->Play();
    }
    RunFor(1.0);
    // In world units both have fallen the same distance (about g t^2 / 2).
    const float fallSmall = small->transform()->TransformPoint(small->particles()[0].position).y;
    const float fallBig = big->transform()->TransformPoint(big->particles()[0].position).y;
    // After 1 s the fall is about 9.81 / 2 = 4.9 units; the tolerance leaves room for integrating
    // in frame-sized steps.
    EXPECT_NEAR(fallSmall, -9.81f / 2, 0.3f);
    EXPECT_NEAR(fallBig, fallSmall, 1e-3f);
}

TEST_F(ParticleTest, ShapesEmitWhereTheySay) {
    ParticleSystem* cone = MakeSystem("cone");
    OneShot(cone, 200, 5.f);
    cone->shape.shapeType = ParticleSystemShapeType::Cone;
    cone->shape.angle = 20;
    cone->shape.radius = 0.5f;
    // Has to follow OneShot, which sets the speed to 0. The ring keeps that 0, so its particles
    // are still on the rim when they are measured.
    cone->main.startSpeed = MinMaxCurve::TwoConstants(2, 4);
    ParticleSystem* ring = MakeSystem("ring");
    OneShot(ring, 200, 5.f);
    ring->shape.shapeType = ParticleSystemShapeType::Circle;
    ring->shape.radius = 2;
    ring->shape.radiusThickness = 0;  // rim only
    cone->Play();
    ring->Play();
    Frames(1);
    for (const auto& p : cone->particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2 - 1e-3f);
        EXPECT_LE(speed, 4 + 1e-3f);
        // x comes first in atan2, so the angle is 0 straight up and grows to either side. It must
        // stay within the cone's 20 degrees.
        const float angle = std::atan2(p.velocity.x, p.velocity.y) * kRad2Deg;  // from +y
        EXPECT_LE(std::fabs(angle), 20.01f);
    }
    for (const auto& p : ring->particles()) EXPECT_NEAR(glm::length(Vector2(p.position)), 2.f, 0.01f);
}

TEST_F(ParticleTest, ColourAndSizeOverLifetimeReachTheDraws) {
    auto& rec = RenderSystem::Get().UseRecorder(1080, 1920);
    auto* camGo = GameObject::Create("cam");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    // orthographicSize is half the view's height: 1920 / (2 * 9.6) = 100.
    camGo->AddComponent<Camera>()->orthographicSize = 9.6f;  // 100 pixels per unit
    ParticleSystem* ps = MakeSystem("fx");
    OneShot(ps, 1, 1.f);
    ps->shape.enabled = false;
    ps->main.startSize = 2.f;
    ps->main.startColor = Color(1, 1, 1, 1);
    ps->colorOverLifetime.enabled = true;
    // Each key is a value, then its time: red at 0 to blue at 1, and alpha 1 at 0 to 0 at 1.
    ps->colorOverLifetime.color = Gradient({{Color::Red(), 0}, {Color::Blue(), 1}}, {{1, 0}, {0, 1}});
    ps->sizeOverLifetime.enabled = true;  // default: 1 down to 0
    ps->Play();
    RunFor(0.5);
    ASSERT_EQ(rec.draws().size(), 1u);
    const auto& v = rec.draws()[0].vertices;
    // One particle is one quad, drawn as two triangles of three vertices.
    ASSERT_EQ(v.size(), 6u);
    // About half-way: red fading to blue, alpha and size going down with the particle's age.
    const float life = ps->particles()[0].age / ps->particles()[0].lifetime;
    EXPECT_NEAR(life, 0.5f, 0.03f);
    EXPECT_NEAR(v[0].color.r, 255 * (1 - life), 1.5);
    EXPECT_NEAR(v[0].color.b, 255 * life, 1.5);
    EXPECT_NEAR(v[0].color.a, 255 * (1 - life), 1.5);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : v) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // Start size 2 is 200 pixels at birth and shrinks with age, to about 100 half-way.
    EXPECT_NEAR(maxX - minX, 200.f * (1 - life), 0.5f);
}

// With nothing watching (a headless run) only the particles' ages are kept: the counts, the stop
// and the random numbers go exactly as when every step is drawn, and a backend that comes later
// draws none of the particles whose motion was left out.
TEST_F(ParticleTest, UnwatchedSystemsAgeAsWatchedOnesAndDrawNothingUnplaced) {
    auto run = [&](bool watched) {
        ResetProcessState();
        if (watched) RenderSystem::Get().UseRecorder(1080, 1920);
        RenderSystem::Get().SetUnwatched(!watched);
        EXPECT_EQ(RenderSystem::MotionWatched(), watched);
        ParticleSystem* ps = MakeSystem("fx");
        auto* listener = ps->gameObject()->AddComponent<StopListener>();
        ps->main.stopAction = ParticleSystemStopAction::Callback;
        // A fixed seed makes both runs draw the same random numbers. Speeds are random as well as
        // lifetimes, so a run that skipped a speed would shift the lifetimes drawn after it.
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 99;
        ps->main.loop = false;
        ps->main.duration = 0.6f;
        ps->main.startLifetime = MinMaxCurve::TwoConstants(0.2f, 0.9f);
        ps->main.startSpeed = MinMaxCurve::TwoConstants(1.f, 3.f);
        ps->emission.rateOverTime = 40.f;
        ps->shape.shapeType = ParticleSystemShapeType::Cone;
        ps->Play();
        std::vector<int> counts;
        std::vector<float> lifetimes;
        int stoppedAt = -1;
        // 120 frames are 2 s, enough for 0.6 s of emission and the longest lifetime of 0.9 s, so
        // the stop falls inside the loop.
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            counts.push_back(ps->particleCount());
            for (const auto& p : ps->particles()) {
                // Picks out new particles: an age of one frame (1/60) is under the limit, two
                // frames are over it.
                if (p.age < 1.5f / 60) lifetimes.push_back(p.lifetime);
            }
            if (stoppedAt < 0 && listener->stops > 0) stoppedAt = frame;
        }
        EXPECT_EQ(listener->stops, 1);
        if (!watched) {
            // A backend arriving mid-flight: what was never placed is not drawn.
            ps->Play();
            Frames(3);
            EXPECT_GT(ps->particleCount(), 0);
            // The recorder turns motion back on even though the system was set unwatched before.
            RenderSystem::Get().UseRecorder(1080, 1920);
            EXPECT_TRUE(RenderSystem::MotionWatched());
            auto* camGo = GameObject::Create("cam");
            camGo->tag = "MainCamera";
            camGo->transform()->SetPosition({0, 0, -10});
            camGo->AddComponent<Camera>()->orthographicSize = 9.6f;
            // Nine frames after Play are 0.15 s, less than the shortest lifetime of 0.2 s. The
            // particles from the first three frames are therefore still alive and unplaced beside
            // the newer, placed ones.
            Frames(6);
            const auto placed = std::count_if(ps->particles().begin(), ps->particles().end(),
                                              [](const ParticleSystem::Particle& p) { return p.placed; });
            EXPECT_GT(placed, 0);
            EXPECT_LT(placed, ps->particleCount());
            EXPECT_EQ(RenderSystem::Get().lastFrame().quads, placed);
        }
        return std::make_tuple(counts, lifetimes, stoppedAt);
    };
    const auto watched = run(true);
    const auto unwatched = run(false);
    EXPECT_EQ(std::get<0>(watched), std::get<0>(unwatched));
    EXPECT_EQ(std::get<1>(watched), std::get<1>(unwatched));
    EXPECT_EQ(std::get<2>(watched), std::get<2>(unwatched));
    // Guards against two equal but empty histories: emission alone lasts about 36 frames and makes
    // about 24 particles.
    EXPECT_GT(std::get<2>(watched), 30);
    EXPECT_GT(std::get<1>(watched).size(), 10u);
}

}  // namespace
