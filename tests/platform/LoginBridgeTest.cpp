// The login bridge: YSDKApi over a native side the test answers by hand (from this thread or
// several others), YSDKLoom carrying every answer to the main thread in the next frame, and the
// desktop side's local profile sign-in. Suites named LoginBridge* are the threaded ones.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/LoginSide.h"
#include "platform/IYSDListener.h"
#include "platform/MarlowYSDK.h"
#include "platform/YSDKApi.h"
#include "platform/YSDKLoom.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A native side that records what it is asked and hands its listener to the test, which answers.
class ManualSide final : public engine::ILoginSide {
public:
    struct Shared {
        std::vector<std::string> calls;
        std::shared_ptr<engine::ILoginListener> listener;
    };
    explicit ManualSide(std::shared_ptr<Shared> s) : s_(std::move(s)) { s_->calls.push_back("construct"); }
    void SetupCallback(std::shared_ptr<engine::ILoginListener> l) override {
        s_->calls.push_back("SetupCallback");
        s_->listener = std::move(l);
    }
    void Init() override { s_->calls.push_back("Init"); }
    void Login() override { s_->calls.push_back("Login"); }

private:
    std::shared_ptr<Shared> s_;
};

class LoginBridgeTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        YSDKApi::Destroy();
        MarlowYSDK::Destroy();
        side = std::make_shared<ManualSide::Shared>();
        auto factory = [s = side] { return std::make_unique<ManualSide>(s); };
        YSDKApi::UseLoginSide(factory);
        MarlowYSDK::UseLoginSide(factory);
        loom = engine::GameObject::Create(YSDKLoom::kObjectName)->AddComponent<YSDKLoom>();
    }
    void TearDown() override {
        YSDKApi::Destroy();
        MarlowYSDK::Destroy();
        YSDKApi::UseLoginSide(nullptr);
        MarlowYSDK::UseLoginSide(nullptr);
        EngineTest::TearDown();
    }
    // Answers as the native side does, from the calling thread.
    void Answer(bool succeed) { side->listener->OnResult(succeed); }
    // Logs in, recording each answer the callback gets.
    void LoginRecording() {
        YSDKApi::Instance().Login([this](bool ok) {
            answers.push_back(ok);
            threads.push_back(std::this_thread::get_id());
        });
    }

    std::shared_ptr<ManualSide::Shared> side;
    YSDKLoom* loom = nullptr;
    std::vector<bool> answers;
    std::vector<std::thread::id> threads;
};

TEST_F(LoginBridgeTest, InitSetsUpTheNativeSideOnceAndWarnsAfter) {
    YSDKApi& api = YSDKApi::Instance();
    EXPECT_FALSE(api.HasInited());
    api.Init();
    EXPECT_TRUE(api.HasInited());
    EXPECT_EQ(side->calls, (std::vector<std::string>{"construct", "SetupCallback", "Init"}));
    auto* listener = dynamic_cast<IYSDListener*>(side->listener.get());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->interfaceName, "com.mysdk.IYSDListener");

    LogCapture capture;
    api.Init();
    EXPECT_EQ(capture.Count("Has Inited YSdk!", LogLevel::Warning), 1);
    EXPECT_EQ(side->calls.size(), 3u) << "nothing is made or set up again";
    api.Login(nullptr);
    EXPECT_EQ(side->calls.back(), "Login");
}

TEST_F(LoginBridgeTest, AnswersRunNextFrameOnTheMainThreadInPostingOrderAndEachRunsTheHandler) {
    YSDKApi::Instance().Init();
    LoginRecording();
    // Two answers to one Login in one frame, from another thread.
    std::thread([this] {
        Answer(true);
        Answer(false);
    }).join();
    EXPECT_TRUE(answers.empty()) << "nothing runs on the answering thread";
    EXPECT_EQ(YSDKLoom::PendingCount(), 2u);
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(YSDKApi::Instance().HasLogin()) << "the last answer counts";
    Answer(true);
    Frames(1);
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_TRUE(YSDKApi::Instance().HasLogin());
}

TEST_F(LoginBridgeTest, AnAnswerBeforeAnyLoginIsDroppedAndANewLoginReplacesTheHandler) {
    YSDKApi::Instance().Init();
    Answer(true);
    Frames(1);
    EXPECT_FALSE(YSDKApi::Instance().HasLogin());
    EXPECT_EQ(YSDKLoom::PendingCount(), 0u);

    int first = 0;
    YSDKApi::Instance().Login([&](bool) { ++first; });
    LoginRecording();  // pressed again while pending: asks again, the latest handler answers
    EXPECT_EQ(std::count(side->calls.begin(), side->calls.end(), "Login"), 2);
    Answer(true);
    Frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(LoginBridgeTest, TasksPostedWhileTasksRunWaitAndAFailingTaskDoesNotStopTheOthers) {
    std::vector<std::string> ran;
    YSDKLoom::PostTask([&] {
        ran.push_back("a");
        YSDKLoom::PostTask([&] { ran.push_back("posted by a"); });
        throw std::runtime_error("bad answer");
    });
    YSDKLoom::PostTask([&] { ran.push_back("b"); });
    LogCapture capture;
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(capture.Contains("bad answer", LogLevel::Error));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted by a"}));
}

TEST_F(LoginBridgeTest, TheDispatcherSurvivesSceneLoadsAndItsEndEmptiesTheLists) {
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Empty");
    ASSERT_EQ(YSDKLoom::Instance(), loom) << "kept across the load";
    int ran = 0;
    YSDKLoom::PostTask([&] { ++ran; });
    engine::DestroyImmediate(loom->gameObject());
    EXPECT_EQ(YSDKLoom::PendingCount(), 0u);
    // Without a dispatcher posting does not make one, and nothing runs.
    YSDKLoom::PostTask([&] { ++ran; });
    Frames(2);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(E().persistentScene().FindRoot(YSDKLoom::kObjectName), nullptr);
    // Instance makes one on an object that is kept across loads.
    YSDKLoom* made = YSDKLoom::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(E().persistentScene().FindRoot(YSDKLoom::kObjectName), made->gameObject());
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(LoginBridgeTest, APostedAnswerWakesAFrameLoopWaitingForEvents) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    YSDKApi::Instance().Init();
    std::thread answering([this] { Answer(true); });
    SDL_Event e{};
    const int woke = SDL_WaitEventTimeout(&e, 10000);
    answering.join();
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(e.type, static_cast<Uint32>(SDL_USEREVENT));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Answers from eight threads at once while frames run: every answer runs once, on the main
// thread, each thread's answers in the order it posted them.
TEST_F(LoginBridgeTest, AnswersFromManyThreadsAllArriveInTheirOrder) {
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    std::map<int, std::vector<int>> seen;
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                YSDKLoom::PostTask([&seen, t, i] { seen[t].push_back(i); });
                if (i % 50 == 0) std::this_thread::yield();
            }
            ++done;
        });
    }
    YSDKApi::Instance().Init();
    int handled = 0;
    YSDKApi::Instance().Login([&](bool) { ++handled; });
    std::thread answering([this] {
        for (int i = 0; i < 100; ++i) Answer(i % 2 == 0);
    });
    while (done < kThreads) Frames(1);
    answering.join();
    for (auto& w : workers) w.join();
    Frames(1);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i) expected[i] = i;
    for (const auto& [t, order] : seen) EXPECT_EQ(order, expected) << "thread " << t;
    EXPECT_EQ(handled, 100);
    EXPECT_FALSE(YSDKApi::Instance().HasLogin()) << "the 100th answer was false";
}

TEST_F(LoginBridgeTest, AnswersStillInFlightWhenTheBridgeGoesAreDropped) {
    YSDKApi::Instance().Init();
    int ran = 0;
    YSDKApi::Instance().Login([&](bool) { ++ran; });
    Answer(true);
    auto listener = side->listener;  // the native side may keep it longer than the bridge
    YSDKApi::Destroy();
    listener->OnResult(true);
    Frames(1);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(YSDKApi::Instance().HasInited()) << "a new bridge starts clean";
}

TEST_F(LoginBridgeTest, TheSecondBridgeMakesTheSameCallsWithItsOwnListener) {
    MarlowYSDK& m = MarlowYSDK::Instance();
    std::vector<bool> got;
    m.SetIYSDListener([&](bool ok) { got.push_back(ok); });
    m.Init();
    EXPECT_TRUE(m.HasInited());
    LogCapture capture;
    m.Init();
    EXPECT_EQ(capture.Count("Has Inited MarlowSDK!", LogLevel::Warning), 1);
    m.Login();
    EXPECT_EQ(side->calls, (std::vector<std::string>{"construct", "SetupCallback", "Init", "Login"}));
    EXPECT_EQ(side->listener, m.iysdListener);
    std::thread([this] { Answer(true); }).join();
    EXPECT_TRUE(got.empty());
    Frames(1);
    EXPECT_EQ(got, (std::vector<bool>{true}));
}

// The desktop side through the bridge: a local profile made on the first sign-in, counted on
// the next, a damaged one kept aside, and a folder that cannot be written refused.
class LoginBridgeProfileTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        YSDKApi::Destroy();
        dir = fs::temp_directory_path() / ("jj-login-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        YSDKApi::UseLoginSide([this] {
            engine::DesktopLoginSide::Settings s;
            s.delay = 0ms;
            s.profileFolder = folder;
            s.profileName = "tester";
            return std::make_unique<engine::DesktopLoginSide>(s);
        });
        engine::GameObject::Create(YSDKLoom::kObjectName)->AddComponent<YSDKLoom>();
    }
    void TearDown() override {
        YSDKApi::Destroy();
        YSDKApi::UseLoginSide(nullptr);
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    // Signs in through a fresh bridge and runs frames until the answer is in.
    std::optional<bool> SignIn() {
        YSDKApi::Destroy();
        YSDKApi::Instance().Init();
        std::optional<bool> got;
        YSDKApi::Instance().Login([&](bool ok) { got = ok; });
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!got && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return got;
    }
    nlohmann::json Profile() {
        std::ifstream in(folder / engine::DesktopLoginSide::kProfileFile);
        return nlohmann::json::parse(in, nullptr, false);
    }
    fs::path dir;
    fs::path folder;
};

TEST_F(LoginBridgeProfileTest, SignsInALocalProfileKeptInTheDataFolder) {
    folder = dir / "data";
    EXPECT_EQ(SignIn(), true);
    const nlohmann::json first = Profile();
    ASSERT_TRUE(first.is_object());
    const std::string id = first.value("id", "");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(first.value("name", ""), "tester");
    EXPECT_EQ(first.value("signIns", 0), 1);
    EXPECT_EQ(SignIn(), true);
    EXPECT_EQ(Profile().value("id", ""), id);
    EXPECT_EQ(Profile().value("signIns", 0), 2);

    {
        std::ofstream(folder / engine::DesktopLoginSide::kProfileFile) << "{\"id\": 7, trunc";
    }
    LogCapture capture;
    EXPECT_EQ(SignIn(), true);
    EXPECT_TRUE(capture.Contains("is damaged", LogLevel::Warning));
    EXPECT_TRUE(fs::exists(folder / "profile.json.bad")) << "the damaged file is kept";
    EXPECT_NE(Profile().value("id", ""), id);
    EXPECT_EQ(Profile().value("signIns", 0), 1);
}

TEST_F(LoginBridgeProfileTest, AFolderThatCannotBeWrittenRefusesTheSignIn) {
    fs::create_directories(dir);
    folder = dir / "not-a-folder";
    std::ofstream(folder) << "a file where the data folder should be";
    LogCapture capture;
    EXPECT_EQ(SignIn(), false);
}

}  // namespace
