/*
 * Checks that SequenceCtrl hands back what a host borrowed and stops its coroutines, and that
 * animator behaviours turn state changes into messages, random parameter values and cleared
 * triggers. The first part takes objects from a real pool under a manager and records them against
 * a host component. The second part runs an animator through frames for the messages, but calls
 * the other two behaviours by hand with a prepared state info, so the test controls the playback
 * time.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "services/FSMAnimatorBehaviours.h"
#include "services/MyRandom.h"
#include "services/SequenceCtrl.h"
#include "services/pool/BhvEasyPool.h"
#include "services/pool/EasyPoolMgr.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SequenceCtrlTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The controller is a singleton, so records left by an earlier test have to go before this
        // one starts.
        SequenceCtrl::Destroy();
        auto* mgrGo = GameObject::Create("pools");
        // Inactive while it is put together, so pool and manager start only once the template is
        // in place.
        mgrGo->SetActive(false);
        auto* poolGo = GameObject::Create("FruitItem", mgrGo->transform());
        GameObject::Create("fruitItem", poolGo->transform());  // the template
        pool = poolGo->AddComponent<BhvEasyPool>();
        mgrGo->AddComponent<EasyPoolMgr>();
        mgrGo->SetActive(true);
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    struct Host : Component {};
    BhvEasyPool* pool = nullptr;
    Host* host = nullptr;
};

Routine Forever(int& n) {
    // Never ends by itself, so `n` grows until the host's routines are stopped. It is a reference,
    // so the caller's counter must outlive the routine.
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

TEST_F(SequenceCtrlTest, ClearStopsSequencesAndReturnsEverythingBorrowed) {
    GameObject* a = EasyPoolMgr::I->GetTarget("FruitItem");
    GameObject* b = EasyPoolMgr::I->GetTarget("FruitItem");
    ASSERT_TRUE(a && b);
    auto& sc = SequenceCtrl::I();
    sc.Add(host, "FruitItem", a);
    sc.Add(host, "FruitItem", b);
    sc.Remove(host, "FruitItem", a);
    EXPECT_FALSE(a->activeSelf());  // back in its pool
    sc.Remove(host, "FruitItem", a);  // not recorded any more: nothing happens
    int ticks = 0;
    host->StartRoutine(Forever(ticks));
    Frames(1);
    sc.Clear(host);
    EXPECT_FALSE(b->activeSelf());
    const int seen = ticks;
    Frames(2);
    EXPECT_EQ(ticks, seen);  // the host's sequences stopped
    // After clearing, no empty record may remain for the host.
    EXPECT_TRUE(sc.recordInfo.empty());
}

class AnimFsmTest : public jjtest::EngineTest {};

// As the animation editor would set it up.
struct RunFastPass : VellUtils::FSMMessagePass {
    // AddBehaviour is called without arguments, so the settings are made in the constructor.
    // `enter` is not touched, yet the test expects an enter message: it is on by default.
    RunFastPass() {
        StateName = "runFast";
        exit = true;
    }
};

TEST_F(AnimFsmTest, MessagePassRandomValueAndClearSignals) {
    struct Receiver : Component {
        std::vector<std::string> calls;
        void Awake() override {
            RegisterHandler("OnRunFastEnter", [this] { calls.push_back("enter"); });
            RegisterHandler("OnRunFastExit", [this] { calls.push_back("exit"); });
        }
    };
    // A fixed seed keeps the drawn values the same from run to run. The count of changes below
    // depends on two draws that differ.
    VellUtils::MyRandom::SetSeed(5);
    auto loopClip = AnimationClip::Make("run", true);
    loopClip->SetLength(0.5f);
    auto once = AnimationClip::Make("stop");
    once->SetLength(0.2f);
    auto ctrl = std::make_shared<AnimatorController>();
    auto& run = ctrl->AddState("run", loopClip);
    run.AddBehaviour<RunFastPass>();
    ctrl->AddState("stop", once);
    ctrl->AddParameter("v", AnimatorControllerParameterType::Float);
    ctrl->AddParameter("halt", AnimatorControllerParameterType::Trigger);
    ctrl->AddParameter("noise", AnimatorControllerParameterType::Trigger);
    ctrl->AddTransition("run", "stop").conditions = {{AnimatorCondition::Mode::If, "halt", 0}};

    auto* parent = GameObject::Create("parent");
    auto* rec = parent->AddComponent<Receiver>();
    // The animator sits on a child and the receiver on the parent, so the messages have to travel
    // upwards.
    auto* body = GameObject::Create("body", parent->transform());
    body->SetActive(false);
    auto* animator = body->AddComponent<Animator>(ctrl);
    body->SetActive(true);
    (void)animator;
    // Switching the body on enters "run", the first state added, at once and without a frame.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"enter"}));

    VellUtils::FSMRandomValue rv;
    rv.floatKey = "v";
    rv.minValue = 2;
    rv.maxValue = 3;
    AnimatorStateInfo info{"run", 0.f, 0.5f, 1, true};
    rv.OnStateEnter(*animator, info, 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("v"), 0.f);  // looping: nothing on enter
    int sets = 0;
    float last = 0;
    // The whole part of the time is the repetition. 0.5 is still in the first and sets nothing;
    // 1.0 draws a value, which 1.05, 1.08 and 1.5 must keep; 2.02 draws again and 2.09 keeps it.
    // That makes two changes.
    for (float t : {0.5f, 1.0f, 1.05f, 1.08f, 1.5f, 2.02f, 2.09f}) {
        info.normalizedTime = t;
        rv.OnStateUpdate(*animator, info, 0);
        if (animator->GetFloat("v") != last) ++sets;
        last = animator->GetFloat("v");
    }
    EXPECT_EQ(sets, 2);  // once at the start of repetitions 1 and 2
    EXPECT_GE(last, 2.f);
    EXPECT_LT(last, 3.f);

    VellUtils::FSMClearSignals clear;
    clear.ClearEnter = {"noise"};
    animator->SetTrigger("noise");
    clear.OnStateEnter(*animator, info, 0);
    EXPECT_FALSE(animator->GetBool("noise"));

    animator->SetTrigger("halt");
    Frames(2);
    // "stop" has no behaviour, so the transition adds only the exit of "run".
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
