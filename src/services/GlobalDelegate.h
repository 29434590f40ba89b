#pragma once
// Bus listeners. A listener is a function together with the object it is bound to, and two
// listeners are equal when both match, so a listener made anew in OnDisable removes the one
// added in OnEnable. Closures cannot be compared, so a lambda is wrapped with an explicit
// owner and key, and those two are its identity.
//
//   GlobalDelegate<int>(this, &UIGame::OnScoreDirty)      member function of an object
//   GlobalDelegate<>(&OnBackHome)                         free function
//   GlobalDelegate<>::Keyed(this, "refresh", [this] { Refresh(); })
//
// Listeners are small values: a member or free function pointer is stored inline, so building,
// copying and calling one never allocates; only keyed lambdas keep their closure on the heap.
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace VellEvents {

namespace detail {
template <class... A>
struct KindTag {
    static constexpr char id = 0;
};
// Stored function types get a tag of their own; a tag's address names the type and carries
// the comparison for values of it.
struct FnOps {
    bool (*same)(const unsigned char* a, const unsigned char* b);
};
template <class F>
struct FnOpsOf {
    static bool Same(const unsigned char* a, const unsigned char* b) {
        F x, y;
        std::memcpy(&x, a, sizeof(F));
        std::memcpy(&y, b, sizeof(F));
        return x == y;
    }
    static constexpr FnOps ops{&Same};
};
}  // namespace detail

// Identity of a listener kind: the argument types, in order.
using ListenerKind = const void*;
template <class... A>
inline constexpr ListenerKind KindOf = &detail::KindTag<A...>::id;

class Listener {
public:
    Listener() = default;

    ListenerKind Kind() const { return kind_; }
    // The bound object (the owner of a keyed lambda); null for a free function.
    const void* Target() const { return owner_; }
    bool IsEmpty() const { return invoke_ == nullptr; }

    bool operator==(const Listener& o) const {
        if (kind_ != o.kind_ || owner_ != o.owner_) return false;
        if (keyed_ || o.keyed_) return keyed_ && o.keyed_ && keyed_->key == o.keyed_->key;
        return fnOps_ == o.fnOps_ && object_ == o.object_ && (fnOps_ == nullptr || fnOps_->same(fn_, o.fn_));
    }

    // Calls the listener; only valid when A... is this listener's kind.
    template <class... A>
    void Invoke(const A&... args) const {
        reinterpret_cast<void (*)(const Listener&, const A&...)>(invoke_)(*this, args...);
    }

protected:
    static constexpr std::size_t kFnSize = 2 * sizeof(void*);
    struct KeyedBase {
        explicit KeyedBase(std::string k) : key(std::move(k)) {}
        virtual ~KeyedBase() = default;
        std::string key;
    };

    ListenerKind kind_ = nullptr;
    void (*invoke_)() = nullptr;  // real type: void (*)(const Listener&, const A&...)
    const detail::FnOps* fnOps_ = nullptr;
    void* object_ = nullptr;       // what a member function is called on
    const void* owner_ = nullptr;  // identity of the bound object, as the caller gave it
    alignas(void*) unsigned char fn_[kFnSize] = {};
    std::shared_ptr<KeyedBase> keyed_;
};

template <class... Args>
class GlobalDelegate : public Listener {
    static_assert(sizeof...(Args) <= 5, "bus listeners take at most five arguments");
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "listener argument types are plain value types; the call passes them by const reference");

public:
    GlobalDelegate() { kind_ = KindOf<Args...>; }

    template <class... P>
        requires(sizeof...(P) == sizeof...(Args) && std::is_invocable_v<void (*)(P...), const Args&...>)
    GlobalDelegate(void (*fn)(P...)) : GlobalDelegate() {
        using F = void (*)(P...);
        if (!fn) return;
        Store(fn);
        invoke_ = reinterpret_cast<void (*)()>(&CallFree<F>);
    }

    template <class O, class C, class... P>
        requires(std::is_base_of_v<C, O> && sizeof...(P) == sizeof...(Args) &&
                 std::is_invocable_v<void (C::*)(P...), C*, const Args&...>)
    GlobalDelegate(O* obj, void (C::*fn)(P...)) : GlobalDelegate() {
        BindMember<C>(obj, fn);
    }

    template <class O, class C, class... P>
        requires(std::is_base_of_v<C, O> && sizeof...(P) == sizeof...(Args) &&
                 std::is_invocable_v<void (C::*)(P...) const, const C*, const Args&...>)
    GlobalDelegate(const O* obj, void (C::*fn)(P...) const) : GlobalDelegate() {
        BindMember<const C>(obj, fn);
    }

    // A lambda (or any callable) identified by (owner, key) instead of by its code.
    template <class F>
        requires std::is_invocable_v<F&, const Args&...>
    static GlobalDelegate Keyed(const void* owner, std::string key, F&& f) {
        GlobalDelegate d;
        d.owner_ = owner;
        d.keyed_ = std::make_shared<KeyedFn<std::decay_t<F>>>(std::move(key), std::forward<F>(f));
        d.invoke_ = reinterpret_cast<void (*)()>(&CallKeyed<std::decay_t<F>>);
        return d;
    }

    void operator()(const Args&... args) const {
        if (invoke_) Invoke<Args...>(args...);
    }

private:
    template <class F>
    struct KeyedFn : KeyedBase {
        KeyedFn(std::string k, F&& fn) : KeyedBase(std::move(k)), f(std::move(fn)) {}
        KeyedFn(std::string k, const F& fn) : KeyedBase(std::move(k)), f(fn) {}
        F f;
    };

    template <class F>
    void Store(F fn) {
        static_assert(sizeof(F) <= kFnSize && std::is_trivially_copyable_v<F>);
        std::memcpy(fn_, &fn, sizeof(F));
        fnOps_ = &detail::FnOpsOf<F>::ops;
    }

    template <class C, class O, class M>
    void BindMember(O* obj, M fn) {
        if (!obj || !fn) return;
        owner_ = static_cast<const void*>(obj);
        object_ = const_cast<void*>(static_cast<const void*>(static_cast<C*>(obj)));
        Store(fn);
        invoke_ = reinterpret_cast<void (*)()>(&CallMember<C, M>);
    }

    template <class F>
    static void CallFree(const Listener& l, const Args&... args) {
        F f;
        std::memcpy(&f, static_cast<const GlobalDelegate&>(l).fn_, sizeof(F));
        f(args...);
    }

    template <class C, class M>
    static void CallMember(const Listener& l, const Args&... args) {
        const auto& self = static_cast<const GlobalDelegate&>(l);
        M m;
        std::memcpy(&m, self.fn_, sizeof(M));
        (static_cast<C*>(self.object_)->*m)(args...);
    }

    template <class F>
    static void CallKeyed(const Listener& l, const Args&... args) {
        auto* keyed = static_cast<KeyedFn<F>*>(static_cast<const GlobalDelegate&>(l).keyed_.get());
        keyed->f(args...);
    }
};

// An ordered listener list that posts can snapshot for free: a post holds the current vector,
// and a change made while a post holds it copies the vector first (copy on write). Changes
// happen when components are enabled or disabled; posts happen all the time.
class ListenerList {
public:
    using Items = std::vector<Listener>;
    using Snapshot = std::shared_ptr<const Items>;

    Snapshot Take() const { return items_; }
    std::size_t Count() const { return items_ ? items_->size() : 0; }
    bool Empty() const { return Count() == 0; }
    const Listener& operator[](std::size_t i) const { return (*items_)[i]; }

    void Append(const Listener& l) { Mutable().push_back(l); }
    // Removes the most recently added equal listener; false when none is equal.
    bool RemoveLast(const Listener& l) {
        if (!items_) return false;
        for (std::size_t i = items_->size(); i-- > 0;) {
            if ((*items_)[i] == l) {
                Items& items = Mutable();
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void Clear() { items_.reset(); }

private:
    Items& Mutable() {
        if (!items_)
            items_ = std::make_shared<Items>();
        else if (items_.use_count() > 1)
            items_ = std::make_shared<Items>(*items_);
        return *items_;
    }
    std::shared_ptr<Items> items_;
};

}  // namespace VellEvents
