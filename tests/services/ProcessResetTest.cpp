// One reset reaches every holder of process state that registered itself: plain singletons,
// scene-object singletons, instance slots and the bus, including ones written after the reset.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "services/GlobalEvent.h"
#include "services/Singleton.h"
#include "services/SingletonComponent.h"

namespace {

using namespace engine;

// Written the usual way, known to no list anywhere.
class Counter : public VellUtils::Singleton<Counter> {
public:
    int n = 0;
};
class Keeper : public VellUtils::SingletonComponent<Keeper> {};
class Local : public VellUtils::SceneComponent<Local> {};
class Slotted : public Component {
public:
    static inline InstanceSlot<Slotted> I;
    void Awake() override { I = this; }
};

class TouchesOnDestroy : public Component {
public:
    void OnDestroy() override { Counter::I().n = 7; }
};

std::vector<int>* gOrder = nullptr;
void NoteState(void* s) { gOrder->push_back(*static_cast<int*>(s)); }
int gHeard = 0;
void Heard(int) { ++gHeard; }

class ProcessReset : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
};

TEST_F(ProcessReset, ClearsEverySelfRegisteredHolder) {
    Counter::I().n = 5;
    ASSERT_NE(Keeper::Instance(), nullptr);
    ASSERT_NE(Local::Instance(), nullptr);
    GameObject::Create("slotted")->AddComponent<Slotted>();
    ASSERT_NE(Slotted::I.Get(), nullptr);
    VellEvents::GlobalEvent::Addlistener("Ping", &Heard);

    ResetProcessState();

    EXPECT_FALSE(Counter::HasInstance());
    EXPECT_EQ(Counter::I().n, 0);
    EXPECT_FALSE(Keeper::HasInstance());
    EXPECT_FALSE(Local::HasInstance());
    EXPECT_EQ(Slotted::I.Get(), nullptr);
    EXPECT_EQ(Engine::Get().objectCount(), 0u);
    VellEvents::GlobalEvent::Dispatcher("Ping", 1);
    EXPECT_EQ(gHeard, 0);
}

TEST_F(ProcessReset, RunsNewestFirstAndOncePerHolder) {
    std::vector<int> order;
    gOrder = &order;
    OnProcessReset([] { gOrder->push_back(1); });
    OnProcessReset([] { gOrder->push_back(2); });
    static int state = 0;
    OnProcessReset(&NoteState, &state);
    OnProcessReset(&NoteState, &state);  // again: one entry
    state = 3;
    ResetProcessState();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    // Registered state is forgotten with the reset; its holder registers again when it remakes it.
    order.clear();
    ResetProcessState();
    EXPECT_TRUE(order.empty());
    gOrder = nullptr;
}

TEST_F(ProcessReset, StateMadeDuringTheResetIsClearedToo) {
    // An OnDestroy and a reset that reach for a singleton while everything goes leave nothing.
    GameObject::Create("late")->AddComponent<TouchesOnDestroy>();
    OnProcessReset([] { Counter::I().n = 9; });
    ResetProcessState();
    EXPECT_FALSE(Counter::HasInstance());
    EXPECT_EQ(PendingProcessResets(), 0u);
}

}  // namespace
