/*
 * Drives a state machine through adding, changing, ticking and removing states, and checks the
 * order in which state actions run. The fixture's states write their name and action into a
 * vector, so one comparison covers both which actions ran and their sequence. The first state
 * added becomes current at once, which is why the tests can tick or change state without a
 * separate start. Bad requests are expected to warn and leave the machine as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/FSM.h"

using engine::LogCapture;
using engine::LogLevel;
using VellUtils::FSM;
using VellUtils::State;

namespace {

class FSMTest : public ::testing::Test {
protected:
    // A state whose actions record "<name>.<action>".
    FSM::StatePtr Add(const std::string& name) {
        // The actions capture name by copy, because they run long after the referenced parameter
        // may be gone.
        return fsm.AddState(
            name, [this, name] { calls.push_back(name + ".enter"); }, [this, name] { calls.push_back(name + ".update"); },
            [this, name] { calls.push_back(name + ".exit"); });
    }
    FSM fsm;
    std::vector<std::string> calls;
};

using V = std::vector<std::string>;

TEST_F(FSMTest, FirstStateBecomesCurrentWithoutEnterAndResetLeavesAndEnters) {
    auto idle = Add("idle");
    Add("run");
    EXPECT_TRUE(fsm.CompareState(idle));
    EXPECT_TRUE(fsm.CompareState("idle"));
    // Becoming current by being added first runs no enter action; code that relies on enter has to
    // call ResetState.
    EXPECT_TRUE(calls.empty());
    fsm.ResetState();
    EXPECT_EQ(calls, (V{"idle.exit", "idle.enter"}));
    // A reset goes through leaving and entering the same state, so the previous state is idle
    // itself.
    EXPECT_EQ(fsm.preState, idle);
}

TEST_F(FSMTest, ChangeStateRunsExitThenEnterAndTracksPrevious) {
    auto idle = Add("idle");
    auto run = Add("run");
    fsm.Tick(0.5f);
    fsm.ChangeState("run");
    EXPECT_EQ(calls, (V{"idle.update", "idle.exit", "run.enter"}));
    EXPECT_EQ(fsm.preState, idle);
    EXPECT_EQ(fsm.currentState, run);
    // The 0.5 gathered in idle is dropped on the change, so duration measures time in the current
    // state only.
    EXPECT_FLOAT_EQ(fsm.duration, 0.f);
    fsm.Tick(0.25f);
    fsm.Tick(0.25f);
    EXPECT_FLOAT_EQ(fsm.duration, 0.5f);
}

TEST_F(FSMTest, BadTargetsWarnAndKeepTheCurrentState) {
    auto idle = Add("idle");
    // Never added to the machine, so holding a valid state pointer is not enough to switch to it.
    auto stranger = std::make_shared<State>("stranger");
    LogCapture log;
    fsm.ChangeState(stranger);
    fsm.ChangeState("nowhere");
    fsm.ChangeState(FSM::StatePtr());
    EXPECT_EQ(log.Count("FSM:STATE stranger NOT IN LIST", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("FSM:STATE nowhere NOT IN LIST", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("FSM:STATE IS NULL", LogLevel::Warning), 1);
    EXPECT_EQ(fsm.currentState, idle);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FSMTest, AddingTheSameStateTwiceWarns) {
    auto idle = Add("idle");
    LogCapture log;
    fsm.AddState(idle);
    EXPECT_EQ(log.Count("FSM:Had added idle", LogLevel::Warning), 1);
    // The repeated add is refused, not stored a second time.
    EXPECT_EQ(fsm.fsmList.size(), 1u);
    fsm.AddStates({std::make_shared<State>("a"), std::make_shared<State>("b")});
    EXPECT_EQ(fsm.fsmList.size(), 3u);
    EXPECT_EQ(fsm.GetState("b")->Name(), "b");
    EXPECT_EQ(fsm.GetState("zz"), nullptr);
    EXPECT_EQ(fsm.GetState(std::make_shared<State>("a")), nullptr);  // by identity, not by name
}

TEST_F(FSMTest, TickRules) {
    Add("idle");
    fsm.Tick(0.f);  // zero duration: nothing, not even the update action
    EXPECT_TRUE(calls.empty());
    fsm.paused = true;
    fsm.Tick(0.5f);
    EXPECT_TRUE(calls.empty());
    fsm.paused = false;
    fsm.Tick(0.5f);
    EXPECT_EQ(calls, (V{"idle.update"}));
    EXPECT_FLOAT_EQ(fsm.duration, 0.5f);
    FSM empty;
    empty.Tick(1.f);  // no state: nothing
    EXPECT_FLOAT_EQ(empty.duration, 0.f);
}

TEST_F(FSMTest, DebugLogsTheChange) {
    FSM dbg(true);
    dbg.AddState("a");
    dbg.AddState("b");
    LogCapture log;
    dbg.ChangeState("b");
    EXPECT_EQ(log.Count("a > b", LogLevel::Info), 1);
}

TEST_F(FSMTest, RemoveAllStateExitsAndEmpties) {
    Add("idle");
    fsm.RemoveAllState();
    // Only the current state's exit runs.
    EXPECT_EQ(calls, (V{"idle.exit"}));
    EXPECT_EQ(fsm.currentState, nullptr);
    EXPECT_TRUE(fsm.fsmList.empty());
    auto next = Add("next");
    EXPECT_EQ(fsm.currentState, next);  // the first state added again is current
}

TEST_F(FSMTest, ActionsMayChangeStateAgain) {
    Add("idle");
    // Its enter action changes state again while the change to hop is still in progress.
    auto hop = fsm.AddState("hop", [this] { fsm.ChangeState("land"); });
    auto land = Add("land");
    fsm.ChangeState(hop);
    // The inner change wins: the outer one must not set hop as current once the action returns.
    EXPECT_EQ(fsm.currentState, land);
    // hop was already current when its enter action ran, so it is recorded as the one left.
    EXPECT_EQ(fsm.preState, hop);
}

TEST_F(FSMTest, SendMessageRunsTheRegisteredCallback) {
    int hits = 0;
    fsm.callbackDic["jump"] = [&] { ++hits; };
    fsm.SendMessage("jump");
    // A name with no callback is ignored.
    fsm.SendMessage("missing");
    EXPECT_EQ(hits, 1);
}

}  // namespace
