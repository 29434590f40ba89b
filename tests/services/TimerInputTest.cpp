/*
 * Steps Timer and InputState by hand and compares their public state after every step. RunSteps
 * and RunInput feed a table into one object, whose state carries over from row to row, so changing
 * a row affects those after it. The table steps are binary fractions such as 0.125, which add up
 * exactly and make the frame of a transition predictable. TimerOnEngine uses the real engine
 * instead, to check where the step comes from when none is passed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "services/InputState.h"
#include "services/Timer.h"
#include "support/EngineFixture.h"

using VellUtils::InputState;
using VellUtils::Timer;
using VellUtils::TimerState;

namespace {

struct TimerStep {
    float dt;
    TimerState state;
    // True just for the tick on which the duration is reached, unlike the Finished state, which
    // lasts.
    bool onFinished;
    float elapsed;
};

void RunSteps(Timer& t, const std::vector<TimerStep>& steps, const std::string& what) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        t.Tick(steps[i].dt);
        EXPECT_EQ(t.state, steps[i].state) << what << " tick " << i;
        EXPECT_EQ(t.OnFinished, steps[i].onFinished) << what << " tick " << i;
        EXPECT_FLOAT_EQ(t.elapseTime, steps[i].elapsed) << what << " tick " << i;
    }
}

TEST(Timer, OneShotFinishesOnceAndStaysFinished) {
    Timer t;
    t.StartTimer(1.f);
    RunSteps(t, {{0.5f, TimerState::Running, false, 0.5f},
                 {0.25f, TimerState::Running, false, 0.75f},
                 {0.25f, TimerState::Finished, true, 1.f},
                 {0.5f, TimerState::Finished, false, 1.5f}},
             "one shot");
    EXPECT_FLOAT_EQ(t.progress(), 1.f);
    EXPECT_FLOAT_EQ(t.LeftTime(), 0.f);
}

// The tick after a finish resets the elapsed time to 0 and does not count its own 0.5, so a loop
// costs one extra tick. The finishing tick keeps its overshoot: 0.5 + 0.75 reads 1.25.
TEST(Timer, LoopRestartsTheTickAfterFinishing) {
    Timer t;
    t.StartTimer(1.f, true);
    RunSteps(t, {{0.5f, TimerState::Running, false, 0.5f},
                 {0.5f, TimerState::Finished, true, 1.f},
                 {0.5f, TimerState::Running, false, 0.f},
                 {0.5f, TimerState::Running, false, 0.5f},
                 {0.75f, TimerState::Finished, true, 1.25f}},
             "loop");
}

TEST(Timer, PauseIdleAndStartRules) {
    Timer t(2.f);
    EXPECT_EQ(t.state, TimerState::Idle);
    t.Tick(0.5f);
    EXPECT_FALSE(t.IsRunning());
    // A zero duration is raised to 0.01.
    t.StartTimer(0.f);
    EXPECT_FLOAT_EQ(t.duration, 0.01f);
    EXPECT_FLOAT_EQ(t.elapseTime, 0.f);
    // Pausing freezes the elapsed time but leaves the state at Running.
    t.paused = true;
    t.Tick(1.f);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_FLOAT_EQ(t.elapseTime, 0.f);
    t.StartTimer(4.f);  // unpauses
    EXPECT_FALSE(t.paused);
    t.Tick(1.f);
    EXPECT_FLOAT_EQ(t.progress(), 0.25f);
    EXPECT_FLOAT_EQ(t.LeftTime(), 3.f);
    // Sets the elapsed time rather than adding to it: 4 - 3.5 leaves 0.5, whereas adding to the 1
    // already elapsed would leave nothing.
    t.ElapseTime(3.5f);
    EXPECT_FLOAT_EQ(t.LeftTime(), 0.5f);
}

class TimerOnEngine : public jjtest::EngineTest {};

// Without a step argument the length of the engine's last frame is used, so E().Tick has to come
// first. The pressing tick of the InputState counts nothing; the second one adds the 0.0625.
TEST_F(TimerOnEngine, NegativeDtUsesTheFrameDuration) {
    Timer t;
    t.StartTimer(1.f);
    E().Tick(0.0625);
    t.Tick();
    EXPECT_FLOAT_EQ(t.elapseTime, 0.0625f);
    InputState in;
    in.Tick(true);
    E().Tick(0.0625);
    in.Tick(true);
    EXPECT_FLOAT_EQ(in.delayTimer.elapseTime, 0.0625f);
}

// One frame of an InputState: the input and what the flags must read afterwards.
struct InputStep {
    bool input;
    // In the tables below, holding can span several frames while the other four flags last a
    // single one.
    bool pressed, released, holding, tap, holdReleased;
};

void RunInput(InputState& s, const std::vector<InputStep>& steps, float dt, const std::string& what) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s.Tick(steps[i].input, dt);
        const auto& e = steps[i];
        EXPECT_EQ(s.OnPressed, e.pressed) << what << " frame " << i;
        EXPECT_EQ(s.OnReleased, e.released) << what << " frame " << i;
        EXPECT_EQ(s.IsHolding(), e.holding) << what << " frame " << i;
        EXPECT_EQ(s.OnTap(), e.tap) << what << " frame " << i;
        EXPECT_EQ(s.OnHoldReleased(), e.holdReleased) << what << " frame " << i;
    }
}

// The delay is 0.5 and release comes long before it, so this is a tap. Even with an extension of
// 0, holding reads true on the release frame and is gone on the next.
TEST(InputState, QuickPressAndReleaseIsATap) {
    InputState s(0.5f, 0.f);
    RunInput(s,
             {{false, false, false, false, false, false},
              {true, true, false, false, false, false},  // delaying: not holding yet
              {true, false, false, false, false, false},
              {false, false, true, true, true, false},  // released inside the delay; the extension runs
              {false, false, false, false, false, false}},
             0.125f, "tap");
}

// The press starts the 0.25 delay at zero, so holding begins two frames of 0.125 later. The
// release starts the 0.25 extension in the same way, which keeps holding true for that frame and
// one more.
TEST(InputState, LongPressHoldsAfterTheDelayAndReleasesAsAHold) {
    InputState s(0.25f, 0.25f);
    RunInput(s,
             {{true, true, false, false, false, false},
              {true, false, false, false, false, false},  // 0.125 of 0.25
              {true, false, false, true, false, false},   // delay ran out
              {true, false, false, true, false, false},
              {false, false, true, true, false, true},  // extension starts
              {false, false, false, true, false, false},
              {false, false, false, false, false, false}},
             0.125f, "hold");
    // Six frames follow the press but four are counted: 4 * 0.125 = 0.5.
    EXPECT_FLOAT_EQ(s.HoldingTime(), 0.5f);  // delay timer kept counting
}

}  // namespace
