/*
 * Exercises the static event bus through its public calls: registering, posting, removing, and
 * refusing listeners of the wrong kind. Listeners append to one shared vector, so a test reads
 * back both who ran and in which order. The fixture empties the bus before and after each test,
 * because listeners are bound to objects that live on a test's own stack. Refusals appear only as
 * log lines and unchanged listener counts, which is why those tests open a LogCapture and compare
 * counts. Wrong shapes have to be posted or added by plain name, since the typed events reject
 * them at compile time.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

using namespace VellEvents;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// At namespace scope because the free functions have no object to record into. Entries from
// several listeners land in one sequence, which is what makes the order checks possible.
std::vector<std::string> calls;

// A listener that can be told apart by name and that keeps the last argument it was given. The bus
// is handed its address, so an instance has to stay alive as long as anything may still be posted
// to it.
struct Counter {
    std::string name;
    int last = 0;
    void OnScore(int v) {
        last = v;
        calls.push_back(name);
    }
    void OnPing() { calls.push_back(name); }
    // The "c" suffix separates this call from OnPing on the same object.
    void OnPingConst() const { calls.push_back(name + "c"); }
};

void FreePing() { calls.push_back("free"); }
void FreeScore(int) { calls.push_back("freeScore"); }

// Gives each test an empty bus and an empty call record.
class EventBus : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // The bus is static state, so a listener left by an earlier test would otherwise run here
        // and add to the record.
        GlobalEvent::Dispose();
    }
    // Runs after the test body's locals are gone. Entries still bound to them must be dropped
    // before another post could reach them.
    void TearDown() override { GlobalEvent::Dispose(); }
    static std::size_t Count(std::string_view name) { return GlobalEvent::Target().ListenerCount(name); }
    // Lets a test pass the typed event. It forwards the event's name, so both overloads look at
    // the same entry.
    template <class... A>
    static std::size_t Count(const BusEvent<A...>& e) { return Count(e.name); }
};

TEST_F(EventBus, ListenersRunInTheOrderAddedWithThePostedArguments) {
    Counter first{"first"}, second{"second"};
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &first, &Counter::OnScore);
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &second, &Counter::OnScore);
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty, 2);
    // Registration order is part of the contract: a bus that kept its listeners in another order
    // would still deliver the 2 to both but fail here.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first.last, 2);
    EXPECT_EQ(second.last, 2);
}

TEST_F(EventBus, ListenersMadeAnewCompareEqualByFunctionAndObject) {
    Counter a{"a"}, b{"b"};
    // Callers remove a listener by building a new delegate from the same parts, so removal depends
    // on two separately made delegates comparing equal.
    EXPECT_EQ(GlobalDelegate<int>(&a, &Counter::OnScore), GlobalDelegate<int>(&a, &Counter::OnScore));
    EXPECT_NE(GlobalDelegate<int>(&a, &Counter::OnScore), GlobalDelegate<int>(&b, &Counter::OnScore));
    // The same object with a different member function is a different listener.
    EXPECT_NE(GlobalDelegate<>(&a, &Counter::OnPing), GlobalDelegate<>(&a, &Counter::OnPingConst));
    EXPECT_EQ(GlobalDelegate<>(&FreePing), GlobalDelegate<>(&FreePing));
    EXPECT_NE(GlobalDelegate<>(&FreePing), GlobalDelegate<>(&a, &Counter::OnPing));
    // Keyed lambdas: the closure does not matter, owner and key do.
    auto k1 = GlobalDelegate<>::Keyed(&a, "k", [] { calls.push_back("one"); });
    // Same owner and key as k1 but another body. Treating them as equal is what allows a keyed
    // lambda to be removed later without keeping the original closure.
    auto k2 = GlobalDelegate<>::Keyed(&a, "k", [] { calls.push_back("two"); });
    EXPECT_EQ(k1, k2);
    EXPECT_NE(k1, GlobalDelegate<>::Keyed(&b, "k", [] {}));
    EXPECT_NE(k1, GlobalDelegate<>::Keyed(&a, "other", [] {}));
    // A keyed lambda and a member function stay distinct even when both belong to the same object.
    EXPECT_NE(k1, GlobalDelegate<>(&a, &Counter::OnPing));
}

TEST_F(EventBus, SameListenerTwiceWhileSoleIsRefused) {
    Counter a{"a"};
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);
    // Refused because the entry holds nothing but an equal listener. The refusal does not extend
    // to an entry that also has other listeners, as the next test shows.
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    EXPECT_EQ(calls.size(), 1u);
    GlobalEvent::Removelistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);
    // One removal is enough, which shows the second add stored nothing. The name itself is erased
    // with its last listener rather than kept with an empty list.
    EXPECT_FALSE(GlobalEvent::Target().ListenerDictionary().contains("Game_Start"));
}

TEST_F(EventBus, EqualListenerIsAppendedAgainBesideOthersAndRemovedFromTheEnd) {
    // A, B, A: both As run; removing A once drops the later one, leaving A, B.
    Counter a{"a"}, b{"b"};
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &b, &Counter::OnPing);
    // Accepted this time, because the entry already holds b as well and a is no longer the sole
    // listener.
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    calls.clear();
    GlobalEvent::Removelistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    // Order tells which copy went: dropping the first a from a, b, a would have left b, a.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventBus, ChangesMadeDuringAPostCountFromTheNextPost) {
    Counter b{"b"}, c{"c"};
    // The address of calls serves only as an owner to compare by; the lambda reaches its data
    // through its captures.
    auto removeB = GlobalDelegate<>::Keyed(&calls, "removeB", [&] {
        calls.push_back("a");
        // b has not run yet in this post, and c is not registered yet. The post under way ignores
        // both changes, so b still runs once and c waits.
        GlobalEvent::Removelistener(GlobalEvents::BackHome, &b, &Counter::OnPing);
        GlobalEvent::Addlistener(GlobalEvents::BackHome, &c, &Counter::OnPing);
    });
    GlobalEvent::Addlistener(GlobalEvents::BackHome, removeB);
    GlobalEvent::Addlistener(GlobalEvents::BackHome, &b, &Counter::OnPing);

    GlobalEvent::Dispatcher(GlobalEvents::BackHome);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    GlobalEvent::Dispatcher(GlobalEvents::BackHome);
    // c, added during the first post, runs from the second one on.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(EventBus, AListenerMayEmptyTheWholeBusDuringAPost) {
    Counter b{"b"};
    // Registered first, so the bus is emptied while b's own listener is still due to run.
    GlobalEvent::Addlistener(GlobalEvents::BackHome, GlobalDelegate<>::Keyed(&b, "dispose", [] {
        calls.push_back("dispose");
        GlobalEvent::Dispose();
    }));
    GlobalEvent::Addlistener(GlobalEvents::BackHome, &b, &Counter::OnPing);
    GlobalEvent::Dispatcher(GlobalEvents::BackHome);
    // b runs although Dispose has already removed it: a post works through the listeners present
    // when it began. An object must therefore outlive the whole post, not just its own
    // registration.
    EXPECT_EQ(calls, (std::vector<std::string>{"dispose", "b"}));
    EXPECT_EQ(Count(GlobalEvents::BackHome), 0u);
}

TEST_F(EventBus, ListenerOfAnotherKindIsRefusedWithTheErrorLine) {
    Counter a{"a"};
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &a, &Counter::OnScore);
    LogCapture log;
    // Through the typed event these would not compile (see BusEventShapes); named by data they
    // reach the bus and are refused there.
    const std::string_view byName = GlobalEvents::Data_Score_Dirty.name;
    // The entry already holds a listener taking an int, and that fixes its kind. OnPing takes
    // nothing, so it is turned away.
    GlobalEvent::Addlistener(byName, &a, &Counter::OnPing);
    GlobalEvent::Addlistener(byName, GlobalDelegate<float>::Keyed(&a, "f", [](float) {}));
    EXPECT_EQ(log.Count("Linsten: Data_Score_Dirty Error,You Must linsten Same Signed Function", LogLevel::Error), 2);
    // Only the original OnScore listener remains; neither refused one was stored.
    EXPECT_EQ(Count(GlobalEvents::Data_Score_Dirty), 1u);
    // Removing a listener of another kind finds nothing equal and says nothing.
    GlobalEvent::Removelistener(byName, &a, &Counter::OnPing);
    EXPECT_EQ(Count(GlobalEvents::Data_Score_Dirty), 1u);
    // Still the two refusals from above, so the removal logged nothing.
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(EventBus, PostWithArgumentsOfAnotherKindCallsNothingAndSaysSo) {
    Counter a{"a"};
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &a, &Counter::OnScore);
    LogCapture log;
    // 2.5 is a double and the listener takes an int. The argument is not converted, so the post
    // counts as another kind and OnScore is not called with 2.
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty.name, 2.5);
    // Posting no arguments to a listener that expects one is a mismatch as well, and logs the same
    // line.
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty.name);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count("Dispatcher: Data_Score_Dirty Error,the posted arguments do not match the listeners' kind",
                        LogLevel::Error),
              2);
}

TEST_F(EventBus, QuietCases) {
    Counter a{"a"};
    LogCapture log;
    GlobalEvent::Dispatcher(GlobalEvents::PropData_Dirty);                               // no entry
    GlobalEvent::Removelistener(GlobalEvents::PropData_Dirty, &a, &Counter::OnPing);  // no entry
    GlobalEvent::Addlistener(GlobalEvents::PropData_Dirty, &FreePing);
    GlobalEvent::Removelistener(GlobalEvents::PropData_Dirty, &a, &Counter::OnPing);  // not registered
    // FreePing survives the attempt to remove a different listener from its entry.
    EXPECT_EQ(Count(GlobalEvents::PropData_Dirty), 1u);
    EXPECT_TRUE(log.Entries().empty());
    // Names are exact and case-sensitive.
    GlobalEvent::Dispatcher("propdata_dirty");
    // FreePing is registered under PropData_Dirty, so a match that ignored case would have
    // recorded "free".
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBus, RemoveTargetDropsOnlyEntriesThatHoldJustThatObject) {
    Counter a{"a"}, b{"b"};
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);      // a alone
    GlobalEvent::Addlistener(GlobalEvents::BackHome, &a, &Counter::OnPing);        // shared with b
    GlobalEvent::Addlistener(GlobalEvents::BackHome, &b, &Counter::OnPing);
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &b, &Counter::OnScore);  // b alone
    // For a keyed lambda the owner counts as the target, so this entry also belongs to a alone.
    GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, GlobalDelegate<>::Keyed(&a, "k", [] {}));
    GlobalEvent::Addlistener(GlobalEvents::PropData_Dirty, &FreePing);

    GlobalEvent::RemoveTarget(&a);
    EXPECT_EQ(Count(GlobalEvents::Game_Start), 0u);
    EXPECT_EQ(Count(GlobalEvents::UIPassLvPopUp_Show), 0u);
    // Both listeners stay, a included. An object that shares an entry with others has to remove
    // that listener itself before it is destroyed, as RemoveTarget will not do it.
    EXPECT_EQ(Count(GlobalEvents::BackHome), 2u);
    EXPECT_EQ(Count(GlobalEvents::Data_Score_Dirty), 1u);
    GlobalEvent::RemoveTarget(nullptr);  // names no object: free functions stay
    EXPECT_EQ(Count(GlobalEvents::PropData_Dirty), 1u);
}

TEST_F(EventBus, ListenerFailureReachesThePosterAndStopsThePost) {
    Counter a{"a"}, c{"c"};
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &a, &Counter::OnPing);
    // Placed between a and c so that the test can tell a post that stops at the failure from one
    // that carries on.
    GlobalEvent::Addlistener(GlobalEvents::Game_Start,
                             GlobalDelegate<>::Keyed(&a, "throw", [] { throw std::runtime_error("boom"); }));
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &c, &Counter::OnPing);
    EXPECT_THROW(GlobalEvent::Dispatcher(GlobalEvents::Game_Start), std::runtime_error);
    // a ran before the throw and c was never reached. The exception goes to whoever posted, so a
    // poster cannot assume that all listeners have run.
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // The bus is intact afterwards.
    EXPECT_EQ(Count(GlobalEvents::Game_Start), 3u);
    // The empty lambda stands in for the throwing one, since owner and key alone decide equality.
    GlobalEvent::Removelistener(GlobalEvents::Game_Start, GlobalDelegate<>::Keyed(&a, "throw", [] {}));
    calls.clear();
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

// A user-defined argument type, passed by value in one listener and by const reference in another.
struct Payload {
    int id = 0;
    std::string text;
};

TEST_F(EventBus, EveryArityAndArgumentTypeIsItsOwnKind) {
    std::vector<std::string> got;
    // The lambda takes the string by const reference although the delegate lists plain
    // std::string; the delegate's own types, not the lambda's parameters, set the kind.
    GlobalEvent::Addlistener("five", GlobalDelegate<int, float, bool, std::string, Payload>::Keyed(
                                         &got, "k", [&](int i, float f, bool b, const std::string& s, Payload p) {
                                             got.push_back(std::to_string(i) + "," + std::to_string(f) + "," +
                                                           (b ? "t" : "f") + "," + s + "," + p.text);
                                         }));
    // The types are spelled out because "s" would not be deduced as std::string, and the kinds
    // must match exactly.
    GlobalEvent::Dispatcher<int, float, bool, std::string, Payload>("five", 1, 0.5f, true, "s", Payload{3, "p"});
    ASSERT_EQ(got.size(), 1u);
    // std::to_string prints a float with six decimals, hence 0.500000.
    EXPECT_EQ(got[0], "1,0.500000,t,s,p");
    // Same arity, other types: a different kind.
    EXPECT_NE(GlobalDelegate<int>().Kind(), GlobalDelegate<float>().Kind());
    // The order of the types counts too, not just which types occur.
    EXPECT_NE((GlobalDelegate<int, float>().Kind()), (GlobalDelegate<float, int>().Kind()));
    // Member functions taking const references give the value kind.
    struct Cup {
        int seen = 0;
        void OnDirty(const Payload& p) { seen = p.id; }
    } cup;
    GlobalEvent::Addlistener("cup", &cup, &Cup::OnDirty);
    // The listener takes a const reference, yet a Payload posted by value reaches it.
    GlobalEvent::Dispatcher("cup", Payload{7, ""});
    EXPECT_EQ(cup.seen, 7);
}

TEST_F(EventBus, FreeAndConstMemberListeners) {
    Counter a{"a"};
    GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &FreeScore);
    // The cast makes the object pointer const, so only a const member function can be bound
    // through it. The removal below uses the same form.
    GlobalEvent::Addlistener(GlobalEvents::BackHome, static_cast<const Counter*>(&a), &Counter::OnPingConst);
    GlobalEvent::Dispatcher(GlobalEvents::Data_Score_Dirty, -1);
    GlobalEvent::Dispatcher(GlobalEvents::BackHome);
    EXPECT_EQ(calls, (std::vector<std::string>{"freeScore", "ac"}));
    GlobalEvent::Removelistener(GlobalEvents::Data_Score_Dirty, &FreeScore);
    GlobalEvent::Removelistener(GlobalEvents::BackHome, static_cast<const Counter*>(&a), &Counter::OnPingConst);
    // Both names are gone from the dictionary, not merely left without listeners.
    EXPECT_TRUE(GlobalEvent::Target().ListenerDictionary().empty());
}

TEST_F(EventBus, EmptyListenerIsRefused) {
    LogCapture log;
    GlobalEvent::Addlistener(GlobalEvents::BackHome, GlobalDelegate<>());
    // The cast gives the null pointer a function type. A delegate made from it counts as empty,
    // just like a default-made one.
    GlobalEvent::Addlistener(GlobalEvents::BackHome, GlobalDelegate<>(static_cast<void (*)()>(nullptr)));
    EXPECT_EQ(Count(GlobalEvents::BackHome), 0u);
    // One line for each of the two attempts.
    EXPECT_EQ(log.Count("Linsten: BackHome Error,empty listener", LogLevel::Error), 2);
}

TEST_F(EventBus, MemberOfABaseClassBoundThroughTheDerivedObject) {
    struct Base {
        int hits = 0;
        void Hit() { ++hits; }
    };
    // Gives Derived a first base with data in it, so that Base normally does not start at the same
    // address as d. A call that skipped the pointer adjustment would then miss hits.
    struct Other {
        int pad = 0;
    };
    struct Derived : Other, Base {};
    Derived d;
    // Hit is declared in Base, so &Derived::Hit has the type of a pointer to a member of Base,
    // while the object passed is a Derived pointer. The binding has to accept that mix.
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, &d, &Derived::Hit);
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
    EXPECT_EQ(d.hits, 1);
    // Bound to the object as given, so RemoveTarget with the same pointer finds it.
    GlobalEvent::RemoveTarget(&d);
    EXPECT_EQ(Count(GlobalEvents::Game_Start), 0u);
}

TEST_F(EventBus, SeparateTargetsAreIndependent) {
    EventTarget local;
    Counter a{"a"};
    local.Listen("x", GlobalDelegate<>(&a, &Counter::OnPing));
    // Goes to the static bus, which has no "x", so the listener on local stays silent.
    GlobalEvent::Dispatcher("x");
    EXPECT_TRUE(calls.empty());
    local.Dispatcher("x");
    EXPECT_EQ(calls.size(), 1u);
    local.RemoveAll();
    EXPECT_EQ(local.ListenerCount("x"), 0u);
}

}  // namespace
