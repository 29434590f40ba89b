// The parts of the browser build that run the same on the desktop: the animation-frame loop's
// idle rule and the sign-in side that answers on the calling thread.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/LoginSide.h"
#include "engine/render/BrowserFrames.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class Sleeper : public Component {
public:
    double seconds = 3;
    bool everyFrame = false;
    double wokeAt = -1;
    void Start() override { StartRoutine(Run()); }

private:
    Routine Run() {
        if (everyFrame) {
            for (;;) co_await NextFrame();
        }
        co_await Wait(static_cast<float>(seconds));
        wokeAt = Time::time();
    }
};

class BrowserFramesTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        jjtest::EngineTest::SetUp();
        RenderSystem::Get().UseRecorder(64, 64, false);
        auto* cam = GameObject::Create("cam");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 2;
        tex_ = Texture::Create(4, 4, "t");
        GameObject::Create("sprite")->AddComponent<SpriteRenderer>(Sprite::Create(tex_, {0, 0, 4, 4}, {0.5f, 0.5f}, 4));
    }
    // Animation frames at 60 Hz for the given page time; returns how many ran the engine.
    int RunPage(BrowserFrames& frames, double seconds) {
        int ran = 0;
        for (; now_ < seconds; now_ += 1.0 / 60.0) ran += frames.Frame(now_);
        return ran;
    }
    double now_ = 0;
    std::shared_ptr<Texture> tex_;
};

// A still scene lets animation frames pass without running the engine, and the frame that does
// run when the routine's wait is over finds the game clock at the wall time.
TEST_F(BrowserFramesTest, StillFramesPassAndTheClockKeepsWallTime) {
    auto* s = GameObject::Create("s")->AddComponent<Sleeper>();
    BrowserFrames frames;
    frames.heartbeatSeconds = 10;
    const int ran = RunPage(frames, 3.5);
    EXPECT_NEAR(s->wokeAt, 3.0, 2.0 / 60);
    EXPECT_LT(ran, 20);
    EXPECT_EQ(frames.framesRun() + frames.framesSkipped(), static_cast<std::uint64_t>(std::lround(now_ * 60)));
    // The next frame that runs (here forced by the heartbeat) finds the clock over the skipped stretch.
    frames.heartbeatSeconds = 0;
    EXPECT_TRUE(frames.Frame(now_));
    EXPECT_NEAR(Time::time(), now_, 2.0 / 60);
}

// Something that moves every frame gets every frame; a long quiet stretch still gets a frame at
// each heartbeat.
TEST_F(BrowserFramesTest, BusyScenesRunEveryFrameAndQuietOnesAtTheHeartbeat) {
    {
        auto* busy = GameObject::Create("busy")->AddComponent<Sleeper>();
        busy->everyFrame = true;
        BrowserFrames frames;
        EXPECT_EQ(RunPage(frames, 1.0), 60);
        DestroyImmediate(busy->gameObject());
    }
    GameObject::Create("late")->AddComponent<Sleeper>()->seconds = 100;
    BrowserFrames frames;
    frames.heartbeatSeconds = 0.5;
    now_ = 2;
    const int ran = RunPage(frames, 7);
    EXPECT_GE(ran, 10);
    EXPECT_LE(ran, 20);
}

// A tab that got no frames for a while (in the background) gets one frame of at most longestFrame.
TEST_F(BrowserFramesTest, AFrameAfterALongGapIsCapped) {
    GameObject::Create("busy")->AddComponent<Sleeper>()->everyFrame = true;
    BrowserFrames frames;
    frames.Frame(1.0);
    frames.Frame(31.0);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
}

class Answers : public ILoginListener {
public:
    void OnResult(bool succeed) override { got.push_back({succeed, std::this_thread::get_id()}); }
    struct Answer {
        bool succeed;
        std::thread::id thread;
    };
    std::vector<Answer> got;
};

class BrowserLoginSideTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("jj-browser-login-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    int SignIns() {
        std::ifstream in(folder / DesktopLoginSide::kProfileFile);
        return nlohmann::json::parse(in, nullptr, false).value("signIns", 0);
    }
    fs::path folder;
};

// Each login is answered once, at once and on the calling thread, after signing the profile in.
TEST_F(BrowserLoginSideTest, AnswersEachLoginOnTheCallingThreadAfterSigningIn) {
    auto answers = std::make_shared<Answers>();
    BrowserLoginSide side(folder, "tester");
    side.SetupCallback(answers);
    side.Init();
    side.Login();
    side.Login();
    ASSERT_EQ(answers->got.size(), 2u);
    for (const auto& a : answers->got) {
        EXPECT_TRUE(a.succeed);
        EXPECT_EQ(a.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(SignIns(), 2);
    EXPECT_EQ(side.LoginCount(), 2);
}

// Before Init, or where the profile cannot be written, the answer is a failure; without a
// listener there is no answer, only a log line.
TEST_F(BrowserLoginSideTest, RefusalsAnswerFailure) {
    LogCapture log;
    auto answers = std::make_shared<Answers>();
    {
        BrowserLoginSide early(folder, "tester");
        early.SetupCallback(answers);
        early.Login();
    }
    fs::create_directories(folder);
    std::ofstream(folder / "file") << "x";
    BrowserLoginSide blocked(folder / "file" / "below", "tester");
    blocked.SetupCallback(answers);
    blocked.Init();
    blocked.Login();
    BrowserLoginSide nobody(folder, "tester");
    nobody.Init();
    nobody.Login();
    ASSERT_EQ(answers->got.size(), 2u);
    EXPECT_FALSE(answers->got[0].succeed);
    EXPECT_FALSE(answers->got[1].succeed);
    EXPECT_TRUE(log.Contains("asked before Init"));
    EXPECT_TRUE(log.Contains("no listener"));
    EXPECT_FALSE(fs::exists(folder / DesktopLoginSide::kProfileFile));
}

}  // namespace
