#pragma once
// Base of scene objects and components, and the weak handle Ref<T> that reads empty once its
// target is destroyed: a stale reference is a checked null, never a dangling pointer.
#include <memory>
#include <string>

#include "engine/core/Assert.h"

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct ObjectAnchor {
    Object* self = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    // A copy is a new object: its own id and handles, nothing of the original's identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

    int GetInstanceID() const { return instanceId_; }
    // True once destruction has been requested (Destroy) or done.
    bool IsDestroying() const { return destroying_; }

    const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }

protected:
    friend class Engine;
    friend class GameObject;
    void ClearAnchor() { anchor_->self = nullptr; }
    bool destroying_ = false;

private:
    int instanceId_;
    std::shared_ptr<ObjectAnchor> anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, handles read like pointers
        if (target) {
            anchor_ = static_cast<const Object*>(target)->Anchor();
            ptr_ = target;
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (anchor_ && anchor_->self) ? ptr_ : nullptr; }
    // Only through a handle known to be set: check it (Get, bool) where it may be empty.
    T* operator->() const {
        T* t = Get();
        JJ_ASSERT(t, "member access through an empty handle");
        return t;
    }
    T& operator*() const {
        T* t = Get();
        JJ_ASSERT(t, "an empty handle dereferenced");
        return *t;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }

private:
    std::shared_ptr<ObjectAnchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace engine
