#pragma once
// The process-wide bus: a static facade over one shared EventTarget.
//
//   GlobalEvent::Addlistener(GlobalEvents::CupDirty, this, &UICupItem::OnCupDirty);   // OnEnable
//   GlobalEvent::Removelistener(GlobalEvents::CupDirty, this, &UICupItem::OnCupDirty); // OnDisable
//   GlobalEvent::Dispatcher(GlobalEvents::CupDirty, task);
//
// The listener kind comes from the function's parameter types (cv and references dropped), the
// posted kind from the arguments' types (decayed); both must match for listeners to be called.
// Through a typed event (GlobalEvents) a mismatch is a compile error; by name it is a log line.
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/ProcessState.h"
#include "services/EventTarget.h"
#include "services/GlobalEvents.h"

namespace VellEvents {

template <class... T>
struct TypeList {};
template <class X, class Y>
concept SameTypes = std::is_same_v<X, Y>;

class GlobalEvent {
public:
    // The shared table, made on first use.
    static EventTarget& Target() {
        if (!target_) {
            engine::OnProcessReset(&Dispose);
            target_ = std::make_unique<EventTarget>();
        }
        return *target_;
    }
    static void SetTarget(std::unique_ptr<EventTarget> target) {
        if (target) engine::OnProcessReset(&Dispose);
        target_ = std::move(target);
    }

    static void Listen(std::string_view eventType, const Listener& callback) { Target().Listen(eventType, callback); }
    static void Remove(std::string_view eventType, const Listener& callback) { Target().Remove(eventType, callback); }

    static void Addlistener(std::string_view eventType, const Listener& callback) { Listen(eventType, callback); }
    static void Removelistener(std::string_view eventType, const Listener& callback) { Remove(eventType, callback); }

    template <class O, class C, class... P>
    static void Addlistener(std::string_view eventType, O* obj, void (C::*fn)(P...)) {
        Listen(eventType, GlobalDelegate<std::remove_cvref_t<P>...>(obj, fn));
    }
    template <class O, class C, class... P>
    static void Addlistener(std::string_view eventType, const O* obj, void (C::*fn)(P...) const) {
        Listen(eventType, GlobalDelegate<std::remove_cvref_t<P>...>(obj, fn));
    }
    template <class... P>
    static void Addlistener(std::string_view eventType, void (*fn)(P...)) {
        Listen(eventType, GlobalDelegate<std::remove_cvref_t<P>...>(fn));
    }
    template <class O, class C, class... P>
    static void Removelistener(std::string_view eventType, O* obj, void (C::*fn)(P...)) {
        Remove(eventType, GlobalDelegate<std::remove_cvref_t<P>...>(obj, fn));
    }
    template <class O, class C, class... P>
    static void Removelistener(std::string_view eventType, const O* obj, void (C::*fn)(P...) const) {
        Remove(eventType, GlobalDelegate<std::remove_cvref_t<P>...>(obj, fn));
    }
    template <class... P>
    static void Removelistener(std::string_view eventType, void (*fn)(P...)) {
        Remove(eventType, GlobalDelegate<std::remove_cvref_t<P>...>(fn));
    }

    // Typed events (GlobalEvents): the listener's parameters (cv and references dropped) and the
    // posted arguments (decayed) must be the event's own types, or the call does not compile.
    template <class... A, class O, class C, class... P>
        requires SameTypes<TypeList<A...>, TypeList<std::remove_cvref_t<P>...>>
    static void Addlistener(const BusEvent<A...>& e, O* obj, void (C::*fn)(P...)) {
        Listen(e.name, GlobalDelegate<A...>(obj, fn));
    }
    template <class... A, class O, class C, class... P>
        requires SameTypes<TypeList<A...>, TypeList<std::remove_cvref_t<P>...>>
    static void Addlistener(const BusEvent<A...>& e, const O* obj, void (C::*fn)(P...) const) {
        Listen(e.name, GlobalDelegate<A...>(obj, fn));
    }
    template <class... A, class... P>
        requires SameTypes<TypeList<A...>, TypeList<std::remove_cvref_t<P>...>>
    static void Addlistener(const BusEvent<A...>& e, void (*fn)(P...)) {
        Listen(e.name, GlobalDelegate<A...>(fn));
    }
    template <class... A>
    static void Addlistener(const BusEvent<A...>& e, const GlobalDelegate<A...>& callback) {
        Listen(e.name, callback);
    }
    template <class... A, class O, class C, class... P>
        requires SameTypes<TypeList<A...>, TypeList<std::remove_cvref_t<P>...>>
    static void Removelistener(const BusEvent<A...>& e, O* obj, void (C::*fn)(P...)) {
        Remove(e.name, GlobalDelegate<A...>(obj, fn));
    }
    template <class... A, class O, class C, class... P>
        requires SameTypes<TypeList<A...>, TypeList<std::remove_cvref_t<P>...>>
    static void Removelistener(const BusEvent<A...>& e, const O* obj, void (C::*fn)(P...) const) {
        Remove(e.name, GlobalDelegate<A...>(obj, fn));
    }
    template <class... A, class... P>
        requires SameTypes<TypeList<A...>, TypeList<std::remove_cvref_t<P>...>>
    static void Removelistener(const BusEvent<A...>& e, void (*fn)(P...)) {
        Remove(e.name, GlobalDelegate<A...>(fn));
    }
    template <class... A>
    static void Removelistener(const BusEvent<A...>& e, const GlobalDelegate<A...>& callback) {
        Remove(e.name, callback);
    }
    template <class... A, class... Args>
        requires SameTypes<TypeList<A...>, TypeList<std::decay_t<Args>...>>
    static void Dispatcher(const BusEvent<A...>& e, const Args&... args) {
        Target().Dispatcher<A...>(e.name, args...);
    }

    // By name, for events named by data. Posts eventType with up to five arguments. Explicit template arguments pick the kind when
    // the argument's own type differs (Dispatcher<std::string>(name, "text")).
    template <class... A>
    static void Dispatcher(std::string_view eventType, A&&... args) {
        static_assert(sizeof...(A) <= 5, "bus events carry at most five arguments");
        Target().Dispatcher<std::decay_t<A>...>(eventType, args...);
    }

    static void RemoveTarget(const void* obj) { Target().RemoveTarget(obj); }
    static void RemoveAll() { Target().RemoveAll(); }
    // Empties and releases the shared table; a later use starts a fresh one.
    static void Dispose() {
        if (target_) target_->Dispose();
        target_.reset();
    }

private:
    static inline std::unique_ptr<EventTarget> target_;
};

}  // namespace VellEvents
