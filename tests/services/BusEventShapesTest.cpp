// A bus event declared with its argument types: a post or a listener of another shape does not
// compile. Checked here at compile time; the runtime refusals of name-based uses are in
// EventBusTest.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

namespace {

using namespace VellEvents;

template <class E, class... Args>
concept CanPost = requires(const E& e, const Args&... a) { GlobalEvent::Dispatcher(e, a...); };

template <class E, class F>
concept CanListen = requires(const E& e, F f) { GlobalEvent::Addlistener(e, f); };

template <class E, class O, class F>
concept CanListenOn = requires(const E& e, O* o, F f) {
    GlobalEvent::Addlistener(e, o, f);
    GlobalEvent::Removelistener(e, o, f);
};

struct Listener {
    void OnInt(int) {}
    void OnIntRef(const int&) {}
    void OnBool(bool) {}
    void OnNothing() {}
    void OnTwo(int, int) {}
};

using ScoreEvent = decltype(GlobalEvents::Data_Score_Dirty);
using StartEvent = decltype(GlobalEvents::Game_Start);
using ClickEvent = decltype(GlobalEvents::SpriteClick_FruitItem);

// Posts: the arguments, decayed, are the event's types, no more and no fewer.
static_assert(CanPost<ScoreEvent, int>);
static_assert(!CanPost<ScoreEvent, double>);
static_assert(!CanPost<ScoreEvent, bool>);
static_assert(!CanPost<ScoreEvent>);
static_assert(!CanPost<ScoreEvent, int, int>);
static_assert(CanPost<StartEvent>);
static_assert(!CanPost<StartEvent, int>);
static_assert(CanPost<ClickEvent, engine::GameObject*>);
static_assert(!CanPost<ClickEvent, int*>);

// Listeners: the parameters, cv and references dropped, are the event's types.
static_assert(CanListenOn<ScoreEvent, Listener, decltype(&Listener::OnInt)>);
static_assert(CanListenOn<ScoreEvent, Listener, decltype(&Listener::OnIntRef)>);
static_assert(!CanListenOn<ScoreEvent, Listener, decltype(&Listener::OnBool)>);
static_assert(!CanListenOn<ScoreEvent, Listener, decltype(&Listener::OnNothing)>);
static_assert(!CanListenOn<ScoreEvent, Listener, decltype(&Listener::OnTwo)>);
static_assert(CanListenOn<StartEvent, Listener, decltype(&Listener::OnNothing)>);
static_assert(CanListen<ScoreEvent, void (*)(int)>);
static_assert(!CanListen<ScoreEvent, void (*)(float)>);
static_assert(CanListen<StartEvent, GlobalDelegate<>>);
static_assert(!CanListen<StartEvent, GlobalDelegate<int>>);

// A name read from data still reaches the bus, shape checked when posted.
static_assert(CanPost<std::string_view, double>);

int gScore = 0;
void OnScore(int v) { gScore = v; }

TEST(BusEventShapes, TypedAndNamedUsesMeetOnTheSameName) {
    GlobalEvent::Dispose();
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &OnScore);
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty, 2);
    EXPECT_EQ(gScore, 2);
    const std::string fromData = "Data_Score_Dirty";
    GlobalEvent::Dispatcher(fromData, 3);
    EXPECT_EQ(gScore, 3);
    GlobalEvent::Removelistener(std::string_view(fromData), &OnScore);
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty, 4);
    EXPECT_EQ(gScore, 3);
    GlobalEvent::Dispose();
}

}  // namespace
