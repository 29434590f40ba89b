/*
 * Steps the engine by hand to check when coroutine routines advance and end, how scenes replace
 * one another, and how frame time turns into fixed steps and system phases. A routine runs inside
 * StartRoutine up to its first unmet wait, and Frames or RunFor then carries it on. The tests
 * therefore count one step for the start plus one for each frame. Scene builders are registered by
 * name first and run when that scene is loaded.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Host : Component {};

class RoutineTest : public jjtest::EngineTest {};

// The coroutine keeps a reference and a pointer, not copies, so out and stamp must outlive the
// routine.
Routine Steps(std::vector<std::string>& out, double* stamp) {
    out.push_back("begin");
    co_await NextFrame();
    out.push_back("frame");
    co_await Wait(0.5);
    *stamp = Time::time();
    out.push_back("waited");
    co_await NextFixedStep();
    out.push_back("fixed");
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenFollowsItsWaits) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> out;
    double stamp = 0;
    h->StartRoutine(Steps(out, &stamp));
    EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
    Frames(1);
    EXPECT_EQ(out.size(), 2u);
    // Taken right after the frame that pushed "frame", which is when Wait(0.5) began. The next run
    // stops two frames short of its end and the one after goes a frame past it, so stamp must land
    // within one frame after 0.5 s; 1e-6 absorbs rounding.
    const double waitStart = Time::time();
    RunFor(0.5 - 2 * kFrame);
    EXPECT_EQ(out.size(), 2u);
    RunFor(3 * kFrame);
    ASSERT_GE(out.size(), 3u);
    EXPECT_GE(stamp - waitStart, 0.5 - 1e-6);
    EXPECT_LT(stamp - waitStart, 0.5 + kFrame + 1e-6);
    Frames(2);
    EXPECT_EQ(out.back(), "fixed");
    EXPECT_EQ(E().routineCount(), 0u);
}

Routine Inner(int& n) {
    co_await Wait(0.1);
    ++n;
}
// Awaiting a routine suspends this one until the inner one finishes, so the waits add up to about
// 0.2 s. The test looks at 0.15 s, between the two increments, and at 0.3 s, after both.
Routine Outer(int& n, bool& done) {
    co_await Inner(n);
    co_await Inner(n);
    done = true;
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int n = 0;
    bool done = false;
    h->StartRoutine(Outer(n, done));
    RunFor(0.15);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(done);
    RunFor(0.15);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(done);
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, StopsWithHostDeactivationOrDestructionButNotDisable) {
    auto* g = GameObject::Create("g");
    auto* h = g->AddComponent<Host>();
    int ticks = 0;
    h->StartRoutine(Forever(ticks));
    Frames(3);
    // One tick inside StartRoutine and one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    h->SetEnabled(false);  // disabling keeps routines running
    Frames(2);
    EXPECT_EQ(ticks, 6);
    g->SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 6);
    g->SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 6);  // not restarted
    LogCapture logs;
    g->SetActive(false);
    // An inactive host refuses the routine with id 0 and its body never runs, so ticks stays at 6.
    EXPECT_EQ(h->StartRoutine(Forever(ticks)), 0u);
    EXPECT_TRUE(logs.Contains("inactive"));
    g->SetActive(true);
    h->StartRoutine(Forever(ticks));
    // The restart above ticked once at once, making 7. Destroying the host before a frame passes
    // means no further tick is added.
    Destroy(g);
    Frames(3);
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(E().routineCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineByIdAndFromInside) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int a = 0, b = 0;
    const RoutineId ida = h->StartRoutine(Forever(a));
    h->StartRoutine(Forever(b));
    h->StopRoutine(ida);
    Frames(2);
    // The stopped routine keeps its one tick from the start, while the other adds two frames to
    // its own.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    // A routine that destroys its own host finishes its step and dies.
    bool after = false;
    // Host and flag are parameters rather than captures because a coroutine stores its parameters
    // in its own frame, while captures stay in the lambda object.
    auto self = [](Host* host, bool& flag) -> Routine {
        co_await NextFrame();
        DestroyImmediate(host->gameObject());
        flag = true;
        co_await NextFrame();
        flag = false;
    };
    h->StartRoutine(self(h, after));
    Frames(3);
    // True shows both halves: the code after DestroyImmediate still ran, and the routine was not
    // resumed past its second wait, which would have cleared the flag.
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, UntilChecksEveryFrameAndPassesAtOnceWhenTrue) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    bool flag = false;
    int stage = 0;
    auto r = [](bool& f, int& s) -> Routine {
        co_await Until([] { return true; });
        s = 1;
        co_await Until([&f] { return f; });
        s = 2;
    };
    h->StartRoutine(r(flag, stage));
    // The first Until is already true, so it passes within StartRoutine with no frame run.
    EXPECT_EQ(stage, 1);
    Frames(3);
    EXPECT_EQ(stage, 1);
    flag = true;
    Frames(1);
    EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndDropped) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    auto bad = []() -> Routine {
        co_await NextFrame();
        // The throw happens on resumption inside a frame; the engine catches it there, so Frames
        // returns normally and the text ends up in the log.
        throw std::runtime_error("boom");
    };
    LogCapture logs;
    h->StartRoutine(bad());
    Frames(2);
    EXPECT_TRUE(logs.Contains("boom", LogLevel::Error));
    EXPECT_EQ(E().routineCount(), 0u);
}

class SceneTest : public jjtest::EngineTest {};

struct Counter : Component {
    // Static, so the count carries over between tests in one process; each test that reads it sets
    // it to zero first.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST_F(SceneTest, LoadReplacesSceneAndKeepsPersistentObjects) {
    SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("inA")->AddComponent<Counter>(); });
    SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("inB"); });
    Counter::awakes = 0;
    SceneManager::LoadScene("A");
    EXPECT_EQ(Counter::awakes, 1);
    auto* keep = GameObject::Create("keep");
    DontDestroyOnLoad(keep);
    // Ref turns false once its object is destroyed, which a raw pointer could not show after the
    // next load.
    Ref<GameObject> inA(SceneManager::GetActiveScene().FindRoot("inA"));
    ASSERT_TRUE(inA);
    SceneManager::LoadScene("B");
    EXPECT_FALSE(inA);
    EXPECT_NE(SceneManager::GetActiveScene().FindRoot("inB"), nullptr);
    EXPECT_TRUE(keep->activeInHierarchy());
    LogCapture logs;
    SceneManager::LoadScene("missing");
    EXPECT_TRUE(logs.Contains("couldn't be loaded"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationAtNinetyPercent) {
    Counter::awakes = 0;
    SceneManager::RegisterScene("Game", [](Scene&) { GameObject::Create("board")->AddComponent<Counter>(); });
    auto op = SceneManager::LoadSceneAsync("Game");
    // Set before any frame runs, since loading advances with frames and the scene could otherwise
    // activate in the first one.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    Frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Counter::awakes, 0);  // built but dormant
    EXPECT_EQ(SceneManager::GetActiveScene().FindRoot("board"), nullptr);
    bool completed = false;
    op->completed = [&] { completed = true; };
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(Counter::awakes, 1);
    EXPECT_NE(SceneManager::GetActiveScene().FindRoot("board"), nullptr);
}

TEST_F(SceneTest, FixedStepsFollowElapsedTimeAndFrameTimeIsClamped) {
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    Frames(1);  // Start happens in the first frame's update phase
    // Drops any steps taken during the first frame so the counts below start clean.
    f->steps = 0;
    Frames(50, 0.01);  // 0.5 s
    // 0.5 s in 25 steps means a fixed step of 0.02 s, so the clamped 0.1 s below gives 5 steps
    // instead of the 250 that 5 s would need.
    EXPECT_EQ(f->steps, 25);
    f->steps = 0;
    E().Tick(5.0);  // a stall counts as 0.1 s
    EXPECT_EQ(f->steps, 5);
}

}  // namespace

namespace {

struct LateSystem : engine::EngineSystem {
    // Lower than MakerSystem's 0, so this system sorts ahead of the one whose OnInput is creating
    // it, while that phase is still running.
    static constexpr int kOrder = -5;
    int inputs = 0;
    void OnInput() override { ++inputs; }
};

struct MakerSystem : engine::EngineSystem {
    static constexpr int kOrder = 0;
    void OnInput() override { engine::Engine::Get().System<LateSystem>(); }
};

TEST_F(SceneTest, SystemMadeDuringAPhaseJoinsSafely) {
    E().System<MakerSystem>();
    Frames(1);
    auto* late = E().FindSystem<LateSystem>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->inputs, 0);  // joins from the next phase of its kind on
    Frames(2);
    // MakerSystem asks for it again in each frame and gets the same instance, so the two frames
    // add up on one counter.
    EXPECT_EQ(late->inputs, 2);
}

}  // namespace
