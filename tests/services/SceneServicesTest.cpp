/*
 * Checks services that live on scene objects: components created on first use, helpers for a
 * transform's children, a listener for named global events and a state machine that calls handlers
 * by name. The tests build small object trees, advance the engine with Frames and compare counters
 * or recorded names with what is expected. Some recorders keep their results in statics, which
 * outlive a test, so the tests reset or detach them. The state machine tests share a fixture with
 * a recorder on the machine's own object, which is where the handlers are looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "services/BhvFSM.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEventListener.h"
#include "services/SingletonComponent.h"
#include "services/TranformExtend.h"
#include "support/EngineFixture.h"

using namespace engine;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEventListener;
using VellUtils::BhvFSM;
using VellUtils::TranformExtend;

namespace scene_test {

// Asks for its own instance while still in Awake. The instance must already be known by then, or
// the call would create a second object, whose Awake would ask again.
struct Keeper : VellUtils::SingletonComponent<Keeper> {
    static inline int awakes = 0;
    static inline Keeper* seenInAwake = nullptr;
    void Awake() override {
        ++awakes;
        seenInAwake = Instance();  // must find itself, not make another
    }
};

// The counterpart without persistence: its object belongs to the loaded scene and is destroyed
// with it.
struct Local : VellUtils::SceneComponent<Local> {};

}  // namespace scene_test

namespace {

using scene_test::Keeper;
using scene_test::Local;

class SceneServices : public jjtest::EngineTest {
protected:
    // Lists the names in sibling order, so comparing the result checks the order as well as the
    // content.
    static std::vector<std::string> ChildNames(Transform* t) {
        std::vector<std::string> names;
        for (Transform* c : t->children()) names.push_back(c->name());
        return names;
    }
};

using V = std::vector<std::string>;

TEST_F(SceneServices, SingletonComponentIsMadeOnceNamedAndKeptAcrossLoads) {
    // The counter is static and keeps its value between tests, so it has to start from zero here.
    Keeper::awakes = 0;
    SceneManager::RegisterScene("S1", [](Scene&) {});
    SceneManager::RegisterScene("S2", [](Scene&) {});
    SceneManager::LoadScene("S1");
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Keeper::Instance(), k);
    EXPECT_EQ(Keeper::awakes, 1);
    EXPECT_EQ(Keeper::seenInAwake, k);
    // The object is named after the type without its namespace: scene_test::Keeper gives
    // "[Keeper]".
    EXPECT_EQ(k->gameObject()->name(), "[Keeper]");
    SceneManager::LoadScene("S2");
    EXPECT_EQ(Keeper::Instance(), k);

    // The application quitting takes the object with it; a later use makes a new one.
    E().NotifyApplicationQuit();
    Frames(1);
    // HasInstance only looks. Calling Instance here would create a new object and hide that the
    // old one is gone.
    EXPECT_FALSE(Keeper::HasInstance());
    Keeper* again = Keeper::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(Keeper::awakes, 2);
}

TEST_F(SceneServices, SceneComponentGoesWithItsScene) {
    SceneManager::RegisterScene("S1", [](Scene&) {});
    SceneManager::RegisterScene("S2", [](Scene&) {});
    SceneManager::LoadScene("S1");
    // A Ref, because loading the next scene destroys the object and the test must still be able to
    // ask about it.
    Ref<Local> first = Local::Instance();
    EXPECT_EQ(first->gameObject()->name(), "[Local]");
    SceneManager::LoadScene("S2");
    EXPECT_FALSE(first);
    EXPECT_FALSE(Local::HasInstance());
    EXPECT_NE(Local::Instance(), nullptr);
    // Destroying the component forgets it as well.
    Destroy(Local::Instance()->gameObject());
    EXPECT_FALSE(Local::HasInstance());
}

// Runs its action in its first Update.
struct Once : Component {
    std::function<void()> action;
    void Update() override {
        // The action is taken out of the field before it runs, so later frames find it empty. The
        // local copy keeps the callable alive during the call.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

// Writes its object's name to a shared list on destruction. The list belongs to the running test,
// so the pointer may be null, and objects dying outside that test must not write.
struct DeathNote : Component {
    static inline std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
        if (log) log->push_back(name());
    }
};

TEST_F(SceneServices, DestroyChildrenLaterOrAtOnceLastFirst) {
    std::vector<std::string> died;
    DeathNote::log = &died;
    auto* root = GameObject::Create("root");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, root->transform())->AddComponent<DeathNote>();

    // A real child count cannot be -1, so the value would reveal that the action had not run.
    int countAfterCall = -1;
    // Called from an Update so that the count can be read while the frame is still running, before
    // the deferred destruction is carried out.
    root->AddComponent<Once>()->action = [&] {
        TranformExtend::DestroyChildren(root->transform());
        countAfterCall = root->transform()->childCount();
    };
    Frames(1);
    EXPECT_EQ(countAfterCall, 3);  // still there within the frame
    EXPECT_EQ(root->transform()->childCount(), 0);
    // Only the number is checked here; the order is pinned down for the immediate variant alone.
    EXPECT_EQ(died.size(), 3u);

    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, root->transform())->AddComponent<DeathNote>();
    died.clear();
    TranformExtend::DestroyChildrenImmediate(root->transform());
    EXPECT_EQ(died, (V{"c", "b", "a"}));
    EXPECT_EQ(root->transform()->childCount(), 0);
    // `died` ends with this test, so the static pointer must not outlive it.
    DeathNote::log = nullptr;

    EXPECT_EQ(TranformExtend::GetFirstChild(root->transform()), nullptr);
    EXPECT_EQ(TranformExtend::GetLastChild(root->transform()), nullptr);
    // A null transform must be accepted and do nothing.
    TranformExtend::DestroyChildren(nullptr);
}

TEST_F(SceneServices, SortChildrenByName) {
    auto* root = GameObject::Create("root");
    for (const char* n : {"item10", "Item2", "item1", "item2"}) GameObject::Create(n, root->transform());
    TranformExtend::SortChildrenByName(root->transform());
    // Plain character order: upper case sorts before lower case, so "Item2" leads, and digits are
    // compared one by one, so "item10" comes before "item2".
    EXPECT_EQ(ChildNames(root->transform()), (V{"Item2", "item1", "item10", "item2"}));
    TranformExtend::SortChildrenByName(root->transform(), true);
    EXPECT_EQ(ChildNames(root->transform()), (V{"item2", "item10", "item1", "Item2"}));
    EXPECT_EQ(TranformExtend::GetFirstChild(root->transform())->name(), "item2");
    EXPECT_EQ(TranformExtend::GetLastChild(root->transform())->name(), "Item2");
}

TEST_F(SceneServices, GlobalEventListenerRunsItsActionsWhileEnabled) {
    auto* go = GameObject::Create("listener");
    // Kept inactive until the name is set. The listener subscribes when enabled, and on an active
    // object it would do so under its default name.
    go->SetActive(false);
    auto* l = go->AddComponent<GlobalEventListener>();
    int hits = 0;
    l->EVENT_NAME = "BackHome";
    // The two actions add 1 and 10, so a total shows which ran and how often: 11 is one call of
    // each, 22 is two.
    l->events = {[&] { ++hits; }, [&] { hits += 10; }};
    GlobalEvent::Dispatcher("BackHome");
    EXPECT_EQ(hits, 0);
    go->SetActive(true);
    GlobalEvent::Dispatcher("BackHome");
    EXPECT_EQ(hits, 11);
    // Renamed while enabled: disabling still removes what was added.
    l->EVENT_NAME = "Other";
    l->SetEnabled(false);
    EXPECT_EQ(GlobalEvent::Target().ListenerCount("BackHome"), 0u);
    GlobalEvent::Dispatcher("BackHome");
    EXPECT_EQ(hits, 11);
    // Enabling subscribes again, this time under the name the field holds now.
    l->SetEnabled(true);
    GlobalEvent::Dispatcher("Other");
    EXPECT_EQ(hits, 22);
}

TEST_F(SceneServices, GlobalEventListenerDefaultsAndNoActions) {
    auto* l = GameObject::Create("listener")->AddComponent<GlobalEventListener>();
    EXPECT_EQ(l->EVENT_NAME, "DefaultEvent");
    GlobalEvent::Dispatcher("DefaultEvent");  // no actions: nothing happens
    DestroyImmediate(l->gameObject());
    // Destroying the listener must remove the event's entry altogether, not leave an empty list
    // behind.
    EXPECT_TRUE(GlobalEvent::Target().ListenerDictionary().empty());
}

// Records the handler calls that BhvFSM makes on its object.
struct Actor : Component {
    std::vector<std::string> calls;
    void Awake() override {
        // OnRunFastUpdate is left out on purpose: a test relies on the missing handler being
        // skipped. Capturing `n` by value works because it points to a string literal, which
        // outlives the loop.
        for (const char* n : {"OnIdleEnter", "OnIdleUpdate", "OnIdleExit", "OnRunFastEnter", "OnRunFastExit"})
            RegisterHandler(n, [this, n] { calls.push_back(n); });
    }
};

// Actor is added before the machine, so its handlers are registered by the time a state is
// entered.
class BhvFSMTest : public SceneServices {
protected:
    void SetUp() override {
        SceneServices::SetUp();
        auto* go = GameObject::Create("actor");
        actor = go->AddComponent<Actor>();
        fsm = go->AddComponent<BhvFSM>();
    }
    Actor* actor = nullptr;
    BhvFSM* fsm = nullptr;
};

TEST_F(BhvFSMTest, HandlersByNameAroundAChange) {
    fsm->AddStates({"idle", "runFast"});
    EXPECT_EQ(fsm->currentState, "idle");
    EXPECT_TRUE(actor->calls.empty());  // first state: no enter handler
    Frames(2);
    EXPECT_EQ(actor->calls, (V{"OnIdleUpdate", "OnIdleUpdate"}));
    // The duration adds up frame time while the state lasts, here two frames, and starts again
    // from 0 on a change.
    EXPECT_NEAR(fsm->duration, 2 * kFrame, 1e-6);
    actor->calls.clear();
    fsm->ChangeState("runFast");
    // Both handlers run inside ChangeState, the old state's exit first, without waiting for a
    // frame.
    EXPECT_EQ(actor->calls, (V{"OnIdleExit", "OnRunFastEnter"}));
    EXPECT_EQ(fsm->preState, "idle");
    EXPECT_FLOAT_EQ(fsm->duration, 0.f);
    actor->calls.clear();
    engine::LogCapture log;
    Frames(1);  // no OnRunFastUpdate handler: skipped quietly
    EXPECT_TRUE(actor->calls.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BhvFSMTest, UnknownNamesDuplicatesAndPause) {
    fsm->AddState("idle");
    engine::LogCapture log;
    fsm->AddState("idle");
    fsm->ChangeState("nowhere");
    EXPECT_EQ(log.Count("FSM:Had added idle", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("FSM:STATE nowhere NOT IN LIST", LogLevel::Warning), 1);
    // Neither the repeated name nor the unknown one may disturb the current state; both end in a
    // warning.
    EXPECT_EQ(fsm->currentState, "idle");
    fsm->paused = true;
    Frames(1);
    EXPECT_TRUE(actor->calls.empty());
    fsm->paused = false;
    Time::SetTimeScale(0);  // a frame of no duration does nothing
    Frames(1);
    EXPECT_TRUE(actor->calls.empty());
    Time::SetTimeScale(1);
    fsm->ResetState();
    // Resetting leaves and enters the same state again, so its exit and enter handlers both run.
    EXPECT_EQ(actor->calls, (V{"OnIdleExit", "OnIdleEnter"}));
    actor->calls.clear();
    fsm->RemoveAllState();
    EXPECT_EQ(actor->calls, (V{"OnIdleExit"}));
    EXPECT_TRUE(fsm->currentState.empty());
    Frames(1);
    // Still the single exit call from before: with no current state a frame has no handler to
    // call.
    EXPECT_EQ(actor->calls.size(), 1u);
}

TEST_F(BhvFSMTest, DebugPrintsTheChange) {
    fsm->debug = true;
    fsm->AddStates({"idle", "runFast"});
    engine::LogCapture log;
    fsm->ChangeState("runFast");
    EXPECT_EQ(log.Count("idle > runFast", LogLevel::Info), 1);
    // The first letter of the state is raised and the rest kept: "idle" with "Enter" gives
    // "OnIdleEnter", and "runFast" gives "OnRunFastEnter".
    EXPECT_EQ(BhvFSM::HandlerName("idle", "Enter"), "OnIdleEnter");
}

}  // namespace
