#pragma once
// A control's reference to a component on its own object or below it (a slider's fill, a
// scroll view's content). When the control is copied with its object (Instantiate of a
// template), the copy's reference points at the same place in the copy, not at the original.
// References outside the control's own hierarchy stay as they are.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(T* target) : ref_(target) {}  // NOLINT: assigned like a pointer
    LocalRef& operator=(T* target) {
        ref_ = target;
        relative_ = false;
        return *this;
    }

    // For a copy constructor: `original` belonged to a component on `originalOwner`.
    void Rebase(const LocalRef& original, const GameObject* originalOwner) {
        *this = original;
        path_.clear();
        relative_ = false;
        T* target = original.ref_.Get();
        if (!target || !originalOwner) return;
        const Transform* owner = originalOwner->transform();
        std::vector<int> reversed;
        for (const Transform* t = target->gameObject()->transform(); t; t = t->parent()) {
            if (t == owner) {
                path_.assign(reversed.rbegin(), reversed.rend());
                relative_ = true;
                ref_.Reset();
                return;
            }
            reversed.push_back(t->GetSiblingIndex());
        }
    }

    T* Get(const GameObject* owner) const {
        if (relative_ && owner) {
            const Transform* t = owner->transform();
            for (int i : path_) t = (t && i >= 0 && i < t->childCount()) ? t->GetChild(i) : nullptr;
            ref_ = t ? t->gameObject()->template GetComponent<T>() : nullptr;
            relative_ = false;
        }
        return ref_.Get();
    }

private:
    mutable Ref<T> ref_;
    std::vector<int> path_;
    mutable bool relative_ = false;
};

}  // namespace engine
