// What lets the frame loop sleep: frames whose picture repeats are not sent to the backend, the
// engine tells when it is still and when its next timed event falls due, and the pacer sleeps
// until then and moves the clock over the stretch.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenShortcuts.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Waiter : public Component {
public:
    double seconds = 2;
    bool everyFrame = false;
    int woke = 0;
    double wokeAt = -1;
    void Start() override { StartRoutine(Run()); }

private:
    Routine Run() {
        if (everyFrame) {
            for (;;) co_await NextFrame();
        }
        co_await Wait(static_cast<float>(seconds));
        ++woke;
        wokeAt = Time::time();
    }
};

class IdleTest : public jjtest::EngineTest {
protected:
    SpriteRenderer* Scene(RecordingBackend*& rec) {
        rec = &RenderSystem::Get().UseRecorder(64, 64, false);
        auto* cam = GameObject::Create("cam");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 2;
        tex = Texture::Create(4, 4, "t");
        auto* go = GameObject::Create("sprite");
        return go->AddComponent<SpriteRenderer>(Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 4));
    }
    std::shared_ptr<Texture> tex;
};

// Only a changed picture reaches the backend: moved geometry, new colours and new pixels in the
// same texture all count.
TEST_F(IdleTest, OnlyAChangedPictureIsPresented) {
    RecordingBackend* rec = nullptr;
    SpriteRenderer* sr = Scene(rec);
    Frames(1);
    const int first = rec->presents();
    EXPECT_EQ(first, 1);
    Frames(5);
    EXPECT_EQ(rec->presents(), first);
    EXPECT_FALSE(RenderSystem::Get().lastFrameChanged());
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"moved", [&] { sr->transform()->SetPosition({0.25f, 0, 0}); }},
        {"colour", [&] { sr->color = Color(1, 0, 0, 1); }},
        {"pixels", [&] { tex->MarkDirty(); }},
        {"hidden", [&] { sr->SetEnabled(false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const int before = rec->presents();
        c.apply();
        Frames(1);
        EXPECT_EQ(rec->presents(), before + 1);
        EXPECT_TRUE(RenderSystem::Get().lastFrameChanged());
        Frames(3);
        EXPECT_EQ(rec->presents(), before + 1);
    }
}

TEST_F(IdleTest, QuiescenceAndTheNextTimedEvent) {
    EXPECT_TRUE(E().Quiescent());
    EXPECT_EQ(E().SecondsToNextEvent(), std::numeric_limits<double>::infinity());
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    EXPECT_FALSE(E().Quiescent());  // its Start is pending
    Frames(1);
    EXPECT_TRUE(E().Quiescent());
    EXPECT_NEAR(E().SecondsToNextEvent(), 2.0, 1e-6);
    E().timeScale = 0.5f;
    EXPECT_NEAR(E().SecondsToNextEvent(), 4.0, 1e-6);
    E().timeScale = 0;
    EXPECT_EQ(E().SecondsToNextEvent(), std::numeric_limits<double>::infinity());
    E().timeScale = 1;

    // A stretch moved over in one go: nothing runs until the frame after it falls due.
    E().AdvanceIdle(1.5);
    EXPECT_NEAR(E().SecondsToNextEvent(), 0.5, 1e-6);
    Frames(1);
    EXPECT_EQ(w->woke, 0);
    E().AdvanceIdle(E().SecondsToNextEvent());
    Frames(1);
    EXPECT_EQ(w->woke, 1);

    auto* poller = GameObject::Create("p")->AddComponent<Waiter>();
    poller->everyFrame = true;
    Frames(1);
    EXPECT_FALSE(E().Quiescent());
    Destroy(poller->gameObject());
    Frames(1);
    EXPECT_TRUE(E().Quiescent());
    auto* go = GameObject::Create("moving");
    DOMoveX(go->transform(), 3, 1);
    EXPECT_FALSE(E().Quiescent());
    RunFor(1.1);
    EXPECT_TRUE(E().Quiescent());
}

// On a still scene the pacer sleeps in the event wait until the routine's time, which it wakes
// at (within a frame) after a handful of frames instead of 3 s worth of them.
TEST_F(IdleTest, PacerSleepsUntilTheNextTimedEvent) {
    RecordingBackend* rec = nullptr;
    Scene(rec);
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->seconds = 3;
    double now = 0, waited = 0;
    FramePacer pacer({[&] { return now; }, [&](double s) { now += std::max(s, 0.0); },
                      [&](double s) {
                          now += s;
                          waited += s;
                      }});
    int steps = 0;
    while (w->woke == 0 && now < 10) {
        pacer.Step();
        ++steps;
    }
    EXPECT_EQ(w->woke, 1);
    EXPECT_NEAR(now, 3.0, 2.0 / 60);
    EXPECT_NEAR(w->wokeAt, 3.0, 2.0 / 60);
    EXPECT_GT(waited, 2.5);
    EXPECT_LT(steps, 20);
    EXPECT_EQ(rec->presents(), 1);
}

// A run of N frames counts an idle wait as the frames it slept through, so it lasts N/60 s
// however still the picture is.
TEST_F(IdleTest, AnIdleWaitStandsForTheFramesItSleptThrough) {
    RecordingBackend* rec = nullptr;
    Scene(rec);
    double now = 0;
    FramePacer pacer({[&] { return now; }, [&](double s) { now += std::max(s, 0.0); }, [&](double s) { now += s; }});
    long covered = 0;
    int steps = 0;
    while (covered < 600) {
        pacer.Step();
        covered += pacer.framesCovered();
        ++steps;
        if (!pacer.idle()) {
            EXPECT_EQ(pacer.framesCovered(), 1);
        }
    }
    EXPECT_NEAR(now, 10.0, 0.6);  // the heartbeat's half second at most past it
    EXPECT_LT(steps, 60);
}

}  // namespace
