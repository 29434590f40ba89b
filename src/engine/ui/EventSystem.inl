#pragma once
// Template parts of EventSystem.h.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

template <class Handler, class Fn>
bool Execute(GameObject* target, Fn&& fn) {
    if (!target || !target->activeInHierarchy()) return false;
    std::vector<Ref<Component>> found;
    for (const auto& c : target->components()) {
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) found.emplace_back(c.get());
    }
    // A handler may disable or destroy the others: each is checked again before its call.
    for (const Ref<Component>& r : found) {
        Component* c = r.Get();
        if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<Handler*>(c));
    }
    return !found.empty();
}

template <class Handler>
GameObject* GetEventHandler(GameObject* target) {
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
        }
    }
    return nullptr;
}

template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* target, Fn&& fn) {
    GameObject* handler = GetEventHandler<Handler>(target);
    if (!handler) return nullptr;
    // The handler may destroy its own object: what is returned is checked after the call.
    Ref<GameObject> keep(handler);
    Execute<Handler>(handler, fn);
    return keep.Get();
}

}  // namespace engine
