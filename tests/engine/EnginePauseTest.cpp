// A paused engine: input and drawing go on, the game stands still (no fixed steps or physics, no
// Start, Update or LateUpdate, no routines, scheduled calls or tweens, no game time), and
// clearing the flag carries on from the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenShortcuts.h"
#include "support/EngineFixture.h"
#include "support/InputFixture.h"

using namespace engine;

namespace {

// A plain struct outside the component, so that copying it freezes all the counts at one moment
// while the ticker keeps adding to the original.
struct Counts {
    int updates = 0, lates = 0, fixeds = 0, beats = 0, invokes = 0;
};

// Puts a counter on each way the engine calls game code: the three update methods, a routine and a
// repeating call. The pointer must be set before the first frame, since Update uses it unchecked.
class Ticker : public Component {
public:
    Counts* c = nullptr;
    void Start() override {
        StartRoutine(Beat());
        // The string has to equal the name given to RegisterHandler in Awake, which is the only
        // link between the two.
        InvokeRepeating("Call", 0.1f, 0.1f);
    }
    void Update() override { ++c->updates; }
    void LateUpdate() override { ++c->lates; }
    void FixedUpdate() override { ++c->fixeds; }
    Routine Beat() {
        for (;;) {
            co_await Wait(0.05);
            ++c->beats;
        }
    }
    void Awake() override {
        // The handler reads c through this at the time of the call, so registering it does not
        // need c to be set yet.
        RegisterHandler("Call", [this] { ++c->invokes; });
    }
};

class EnginePause : public jjtest::EngineTest {};

TEST_F(EnginePause, APausedFrameRunsOnlyInputAndDrawing) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(200, 200));
    Counts c;
    auto* go = GameObject::Create("ticker");
    go->AddComponent<Ticker>()->c = &c;
    auto* ball = GameObject::Create("ball");
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    auto* mover = GameObject::Create("mover");
    // Two seconds is longer than the half second run before the pause, so the tween is still under
    // way then. Its remaining 1.5 s would fit in the 3 s pause, so a tween that ran on would show.
    DOMoveX(mover->transform(), 10, 2);
    int heard = 0;
    E().System<InputSystem>().AddListener([&](const PointerEvent&) { ++heard; });
    RunFor(0.5);
    const Counts before = c;
    const Vector3 ballAt = ball->transform()->position(), moverAt = mover->transform()->position();
    const double time = Time::time();
    // Without these guards, the equal counts below would also hold for a routine or call that
    // never ran at all.
    ASSERT_GT(before.beats, 0);
    ASSERT_GT(before.invokes, 0);

    E().paused = true;
    jjtest::Pointer().Move({5, 5});
    RunFor(3);
    // Exactly one: the single Move is delivered once, although many frames pass.
    EXPECT_EQ(heard, 1) << "input goes on";
    EXPECT_EQ(c.updates, before.updates);
    EXPECT_EQ(c.lates, before.lates);
    EXPECT_EQ(c.fixeds, before.fixeds);
    EXPECT_EQ(c.beats, before.beats);
    EXPECT_EQ(c.invokes, before.invokes);
    EXPECT_EQ(ball->transform()->position(), ballAt);
    EXPECT_EQ(mover->transform()->position(), moverAt);
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    // Drawing goes on: a picture asked for during the pause is taken.
    const std::string shot = (std::filesystem::temp_directory_path() / "jj-engine-pause.png").string();
    RenderSystem::Get().RequestScreenshot(shot);
    // The request is only noted until a frame draws, so one more paused frame is needed before the
    // result can be checked.
    Frames(1);
    EXPECT_EQ(RenderSystem::Get().lastScreenshot(), shot);
    std::filesystem::remove(shot);

    E().paused = false;
    RunFor(0.5);
    EXPECT_GT(c.updates, before.updates);
    EXPECT_GT(c.beats, before.beats);
    EXPECT_LT(ball->transform()->position().y, ballAt.y);
    EXPECT_GT(mover->transform()->position().x, moverAt.x);
    // The 3 s spent paused are not caught up: the clock gains 0.5 s, not 3.5 s.
    EXPECT_NEAR(Time::time(), time + 0.5, 0.02);
}

}  // namespace
