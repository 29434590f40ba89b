// Nothing drawn while nothing moves: the game scene's frames are built every tick but reach the
// backend only when the picture changes, and the frame loop goes idle once the engine is still.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "content/autoplay/AutoPlayer.h"
#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Prefs.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/Animator.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "services/MyRandom.h"
#include "support/EngineFixture.h"
#include "support/InputFixture.h"

namespace {

using namespace engine;

class IdleFrameTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("jj-idle-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(AudioMode::Silent);
        VellUtils::MyRandom::SetSeed(7);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Shutdown();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        Prefabs::ForgetLoaded();
    }
    void StartGame() {
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
    }
    RenderSystem& R() { return RenderSystem::Get(); }
    // What would keep the loop awake now.
    std::string Busy() {
        std::string s;
        if (TweenManager* t = TweenManager::Current(); t && t->Animating()) s += " tweens";
        if (auto* p = E().FindSystem<PhysicsSystem2D>(); p && p->Animating()) s += " bodies";
        if (auto* a = E().FindSystem<AnimatorSystem>(); a && a->Animating()) s += " animators";
        if (R().Animating()) s += " renderables";
        if (R().lastFrameChanged()) s += " picture";
        if (s.empty() && !E().Quiescent()) s += " routines/pending";
        return s;
    }
    // Frames until the engine is quiescent and the picture stood still; false after `limit` s.
    bool Settle(double limit) {
        int still = 0;
        for (double t = 0; t < limit; t += kFrame) {
            Frames(1);
            still = (E().Quiescent() && !R().lastFrameChanged()) ? still + 1 : 0;
            if (still >= 2) return true;
        }
        return false;
    }
    std::filesystem::path dir;
};

GameObject* Find(const char* name) {
    for (GameObject* root : SceneManager::GetActiveScene().roots()) {
        if (root->name() == name) return root;
        std::vector<Transform*> stack(root->transform()->children().begin(), root->transform()->children().end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->name() == name) return t->gameObject();
            for (Transform* c : t->children()) stack.push_back(c);
        }
    }
    return nullptr;
}

TEST_F(IdleFrameTest, ASettledBoardDrawsNothingAndATapDrawsAtOnce) {
    auto& rec = R().UseRecorder(1080, 1920, false);
    StartGame();
    ASSERT_TRUE(Settle(15)) << "still busy:" << Busy();
    const int presents = rec.presents();
    const std::uint64_t built = R().framesBuilt();
    RunFor(5);
    EXPECT_EQ(rec.presents(), presents);
    EXPECT_TRUE(E().Quiescent()) << Busy();
    EXPECT_GT(R().framesBuilt(), built);  // the frames were built, compared and dropped

    GameObject* fruit = content::AutoPlayer::LargestGroupFruit();
    ASSERT_NE(fruit, nullptr);
    jjtest::Tap(fruit);  // one frame
    EXPECT_EQ(rec.presents(), presents + 1);
    EXPECT_FALSE(E().Quiescent());
}

// Each motion keeps the loop awake and its frames drawn until it ends, then the board is still.
TEST_F(IdleFrameTest, MotionsKeepFramesComingUntilTheyEnd) {
    struct Case {
        const char* what;
        std::function<std::function<bool()>()> start;  // starts the motion; returns "still moving"
    };
    const std::vector<Case> cases = {
        {"popup", [] {
             GameObject* header = Find("btnHeader");
             EXPECT_NE(header, nullptr);
             Ref<Button> b = header ? header->GetComponent<Button>() : nullptr;
             if (b) b->onClick.Invoke();
             return [] { return TweenManager::Current() && TweenManager::Current()->Animating(); };
         }},
        {"tween", [] {
             GameObject* fruit = content::AutoPlayer::LargestGroupFruit();
             auto* jar = fruit ? fruit->transform()->parent() : nullptr;
             Tweener t = DOLocalMoveY(jar, jar->localPosition().y + 0.5f, 0.6f);
             return [t] { return t.IsActive(); };
         }},
        {"falling fruit", [] {
             GameObject* fruit = content::AutoPlayer::LargestGroupFruit();
             jjtest::Tap(fruit);  // the group bursts, then the jar refills from above
             auto falling = [] {
                 auto* p = Engine::Get().FindSystem<PhysicsSystem2D>();
                 return p && p->Animating();
             };
             for (int i = 0; i < 180 && !falling(); ++i) Engine::Get().Tick(1.0 / 60);
             return falling;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto& rec = R().UseRecorder(1080, 1920, false);
        StartGame();
        ASSERT_TRUE(Settle(15)) << "still busy:" << Busy();
        auto moving = c.start();
        int frames = 0, drawn = 0;
        const int before = rec.presents();
        while (moving() && frames < 60 * 20) {
            ASSERT_FALSE(E().Quiescent()) << "went idle mid-motion at frame " << frames;
            const int p = rec.presents();
            Frames(1);
            ++frames;
            drawn += rec.presents() - p;
            // A frame whose picture changed reached the screen.
            if (R().lastFrameChanged()) {
                ASSERT_EQ(rec.presents(), p + 1) << "frame " << frames;
            }
        }
        EXPECT_GT(frames, 5);
        EXPECT_GT(drawn, frames / 2);
        EXPECT_TRUE(Settle(15)) << "never settled:" << Busy();
        const int settled = rec.presents();
        RunFor(1);
        EXPECT_EQ(rec.presents(), settled);
        EXPECT_GT(settled, before);
    }
}

// The same game played through the idle-aware loop (on a clock that jumps over its sleeps) and
// through plain fixed frames ends in the same picture, before and after a tap following the
// idle stretch.
TEST_F(IdleFrameTest, PictureAfterAnIdleStretchEqualsANeverIdleRun) {
    struct Shot {
        std::vector<Uint32> pixels;
        int w = 0, h = 0;
        std::uint64_t idleWaits = 0, ticks = 0;
    };
    auto play = [&](bool paced) {
        TearDown();
        SetUp();
        EXPECT_TRUE(R().UseOffscreen(270, 480));
        StartGame();
        double now = 0;
        FramePacer::Clock clock{[&] { return now; }, [&](double s) { now += std::max(s, 0.0); },
                                [&](double s) { now += s; }};
        FramePacer pacer(clock);
        auto runUntil = [&](double end) {
            while (now < end - 1e-9) {
                if (paced) {
                    pacer.Step();
                } else {
                    Frames(1);
                    now += kFrame;
                }
            }
        };
        runUntil(12);
        GameObject* fruit = content::AutoPlayer::LargestGroupFruit();
        EXPECT_NE(fruit, nullptr);
        if (fruit) jjtest::Tap(fruit);
        now += kFrame;
        runUntil(24);
        Shot shot;
        R().RenderFrame(false);  // drawn whatever the screen holds
        SDL_Surface* s = R().ReadPixels();
        EXPECT_NE(s, nullptr);
        if (s && std::getenv("JJ_IDLE_SHOTS")) RenderSystem::SavePng(s, std::string(std::getenv("JJ_IDLE_SHOTS")) + (paced ? "/idle.png" : "/steady.png"));
        if (!s) return shot;
        shot.w = s->w;
        shot.h = s->h;
        shot.pixels.assign(static_cast<Uint32*>(s->pixels), static_cast<Uint32*>(s->pixels) + s->w * s->h);
        SDL_FreeSurface(s);
        shot.idleWaits = pacer.idleWaits();
        shot.ticks = Time::frameCount();
        return shot;
    };
    const Shot steady = play(false);
    const Shot idle = play(true);
    ASSERT_EQ(steady.pixels.size(), idle.pixels.size());
    EXPECT_GT(idle.idleWaits, 10u);
    EXPECT_LT(idle.ticks, steady.ticks * 3 / 4);  // it slept through the still stretches
    // Software drawing of the same scene: a handful of edge pixels may round differently.
    int differing = 0;
    for (std::size_t k = 0; k < steady.pixels.size(); ++k) {
        const Uint32 a = steady.pixels[k], b = idle.pixels[k];
        for (int sh = 0; sh < 32; sh += 8) {
            const int d = static_cast<int>((a >> sh) & 255u) - static_cast<int>((b >> sh) & 255u);
            if (d > 24 || d < -24) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LT(differing, static_cast<int>(steady.pixels.size() / 200)) << differing << " pixels differ";
}

}  // namespace
