// Objects and their components: creation, the lifecycle calls and destruction.
#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool WantsList(const UpdateMask& m, int which) {
    return which == detail::kUpdateList ? m.update : which == detail::kFixedList ? m.fixedUpdate : m.lateUpdate;
}

}  // namespace

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    // The object's index in objects_, which lets FreeObject find it without a search; it has to be
    // updated whenever the entry moves.
    raw->ownerSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    // A plain pointer into components_, which owns the Transform. The engine follows it without a
    // null test, so it must last as long as the object.
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    // A parent being destroyed takes no new child, because its subtree has already been collected
    // and the child would be missed. The object becomes a root instead.
    if (parent && !parent->gameObject()->IsDestroying()) {
        raw->scene_ = parent->gameObject()->scene();
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        parent->OnChildrenChanged();
    } else {
        SetRootOf(raw, buildScene ? buildScene : active_.get());
    }
    raw->RefreshActivation();
    return raw;
}

// Each object stores its scene, so the whole subtree is updated along with the root. The old
// scene's root list is not touched; a caller moving an existing root calls RemoveRoot first.
void Engine::SetRootOf(GameObject* obj, Scene* scene) {
    obj->scene_ = scene;
    scene->roots_.push_back(obj);
    std::vector<Transform*> stack(obj->transform_->children_.begin(), obj->transform_->children_.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = scene;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

void Engine::RemoveRoot(GameObject* obj) {
    if (Scene* s = obj->scene_) {
        auto& roots = s->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), obj), roots.end());
    }
}

void Engine::FreeObject(GameObject* obj) {
    const std::size_t slot = obj->ownerSlot_;
    const bool owned = slot < objects_.size() && objects_[slot].get() == obj;
    JJ_ASSERT(owned, "an object freed that its registry slot does not hold");
    if (!owned) return;
    // The last entry fills the gap, so no others shift: freeing slot 1 of 5 moves the object in
    // slot 4 to slot 1. The order of objects_ is therefore not creation order.
    if (slot != objects_.size() - 1) {
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->ownerSlot_ = slot;
    }
    objects_.pop_back();
}

// ---------------------------------------------------------------- lifecycle

void Engine::ActivateComponent(Component* c) {
    if (c->destroying_) return;
    GameObject* g = c->gameObject_;
    if (!c->awakeCalled_) {
        // Set before the call, so an activation triggered from within Awake does not run Awake
        // again.
        c->awakeCalled_ = true;
        // Outside a frame a Destroy in Awake frees at once: read nothing through the raw pointers
        // until the handles say both are still there.
        const Ref<Component> self(c);
        const Ref<GameObject> owner(g);
        c->Awake();
        // If Awake switched the object off, OnEnable waits for the next activation, which skips
        // Awake.
        if (!self || !owner || c->destroying_ || !g->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->live_) {
        // Set, with registration done, before OnEnable runs: a disable from inside OnEnable then
        // finds a live component and can undo both.
        c->live_ = true;
        Register(c);
        // A component switched off and on again before its Start is still queued, and the flag
        // keeps it from being added twice.
        if (!c->started_ && !c->startPending_) {
            c->startPending_ = true;
            pendingStart_.emplace_back(c);
        }
        c->OnEnable();
    }
}

void Engine::DeactivateComponent(Component* c) {
    // Deactivation stops routines even of a disabled component (disabling alone does not).
    routines_.StopAll(c);
    // OnDisable goes only to a component that had become live. Clearing the flag before the
    // callback makes a nested deactivation stop here.
    if (!c->live_) return;
    c->live_ = false;
    Unregister(c);
    c->OnDisable();
}

void Engine::Register(Component* c) {
    for (int w = 0; w < 3; ++w) {
        // A negative slot means the component is not in that list, so registering twice adds
        // nothing.
        if (WantsList(c->mask_, w) && c->listSlot_[w] < 0) {
            c->listSlot_[w] = static_cast<int>(lists_[w].size());
            lists_[w].push_back(c);
        }
    }
}

void Engine::Unregister(Component* c) {
    for (int w = 0; w < 3; ++w) {
        if (c->listSlot_[w] >= 0) {
            JJ_ASSERT(static_cast<std::size_t>(c->listSlot_[w]) < lists_[w].size() &&
                          lists_[w][static_cast<std::size_t>(c->listSlot_[w])] == c,
                      "a component's update-list slot holds another component");
            // Leaves a hole instead of erasing, because RunList may be walking this list by index
            // and a shift would make it skip a component. CompactList closes the holes later.
            lists_[w][static_cast<std::size_t>(c->listSlot_[w])] = nullptr;
            c->listSlot_[w] = -1;
            ++listHoles_[w];
        }
    }
}

void Engine::CompactList(int w) {
    if (listHoles_[w] == 0) return;
    auto& list = lists_[w];
    std::size_t out = 0;
    // Closes holes in place and keeps the order: A, null, B becomes A, B, and B's slot goes from 2
    // to 1. The write position never passes the read position.
    for (Component* c : list) {
        if (!c) continue;
        c->listSlot_[w] = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
    listHoles_[w] = 0;
}

void Engine::RunStarts() {
    // Components made by a Start get theirs in the same pass, as they would before their Update.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        // Fetched by index on each turn, since a Start may append to pendingStart_ and move its
        // storage.
        Component* c = pendingStart_[i].Get();
        if (!c) continue;
        // Cleared even when Start is skipped, otherwise a component disabled now could not be
        // queued again.
        c->startPending_ = false;
        if (c->started_ || !c->live_) continue;  // re-queued when enabled again
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Engine::RunList(int w) {
    auto& list = lists_[w];
    const std::size_t n = list.size();  // components enabled during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Null is a hole left by Unregister. Since fixed steps come before RunStarts in a frame, a
        // component gets no FixedUpdate until a frame after its Start, or a later step of the same
        // kind.
        if (!c || !c->started_) continue;
        switch (w) {
            case detail::kUpdateList: c->Update(); break;
            case detail::kFixedList: c->FixedUpdate(); break;
            default: c->LateUpdate(); break;
        }
    }
    CompactList(w);
}

// ---------------------------------------------------------------- destruction

void Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroying()) return;
    Engine& e = Engine::Get();
    if (!e.inFrame_) {
        e.DestroyObjectNow(obj);
        return;
    }
    // An object may be queued twice; by the second entry its handle is empty, and ProcessDestroys
    // passes over it.
    e.pendingDestroy_.emplace_back(obj);
}

void Destroy(GameObject* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) return Destroy(obj);
    Engine& e = Engine::Get();
    // The deadline is in game time: a delay of 0.5 asked for at 2.0 falls due at the end of the
    // first frame to reach 2.5, so a pause or a zero time scale holds it back.
    e.delayedDestroy_.emplace_back(Ref<GameObject>(obj), e.time_ + delaySeconds);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroying()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the Transform of a GameObject is not allowed; destroy the GameObject instead");
        return;
    }
    Engine& e = Engine::Get();
    if (!e.inFrame_) return e.DestroyComponentNow(component);
    e.pendingDestroyComponents_.emplace_back(component);
}

void DestroyImmediate(GameObject* obj) {
    if (obj && !obj->IsDestroying()) Engine::Get().DestroyObjectNow(obj);
}

void DestroyImmediate(Component* component) {
    if (!component || component->IsDestroying()) return;
    // Goes through Destroy only to log its error; the Transform stays.
    if (dynamic_cast<Transform*>(component)) return Destroy(component);
    Engine::Get().DestroyComponentNow(component);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Engine& e = Engine::Get();
    Transform* root = obj->transform()->root();
    GameObject* r = root->gameObject();
    if (r->scene_ == e.persistent_.get()) return;
    if (obj != r) Log::Warning("DontDestroyOnLoad only works for root GameObjects; keeping its root " + r->name());
    // RemoveRoot looks up the old scene through scene_, so it has to run before SetRootOf
    // overwrites that field.
    e.RemoveRoot(r);
    e.SetRootOf(r, e.persistent_.get());
    r->RefreshActivation();
}

void Engine::DestroyObjectNow(GameObject* obj) {
    // Collect the subtree first; everything in it dies even if a callback moves it away.
    std::vector<GameObject*> subtree{obj};
    // The list grows while it is walked, which puts each parent ahead of its children; reading it
    // backwards gives children first.
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* t : subtree[i]->transform_->children_) subtree.push_back(t->gameObject());
    }
    // The whole subtree is marked before any callback runs, so a Destroy on part of it from a
    // callback does nothing.
    for (GameObject* g : subtree) g->destroying_ = true;

    // OnDisable parent first, as for a deactivation.
    for (GameObject* g : subtree) {
        g->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < g->components_.size(); ++i) DeactivateComponent(g->components_[i].get());
    }
    // OnDestroy children before parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroying_ = true;
            routines_.StopAll(c);
            // A component whose object was never active had no Awake, and so gets no OnDestroy.
            if (c->awakeCalled_) c->OnDestroy();
        }
    }
    // Unlink from the hierarchy.
    if (Transform* p = obj->transform_->parent_) {
        auto& list = p->children_;
        list.erase(std::remove(list.begin(), list.end(), obj->transform_), list.end());
        // Only a parent that outlives the subtree is told about the change.
        if (!p->gameObject()->destroying_) p->OnChildrenChanged();
    } else {
        RemoveRoot(obj);
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            // Repeated because an OnDestroy may have started routines or registered components
            // again, and nothing may point at them once they are freed.
            routines_.StopAll(c.get());
            Unregister(c.get());
            c->ClearAnchor();
        }
        g->ClearAnchor();
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(*it);
}

void Engine::DestroyComponentNow(Component* c) {
    c->destroying_ = true;
    DeactivateComponent(c);
    // Catches routines started by OnDisable, which ran after the first stop.
    routines_.StopAll(c);
    if (c->awakeCalled_) c->OnDestroy();
    Unregister(c);
    c->ClearAnchor();
    GameObject* g = c->gameObject_;
    auto& list = g->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // Erasing the owning pointer frees the component, so c must not be used afterwards.
            list.erase(it);
            break;
        }
    }
}

void Engine::ProcessDestroys() {
    for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
        if (!it->first) {
            it = delayedDestroy_.erase(it);
        } else if (it->second <= time_) {
            // Timed destroys join the ordinary queue and go in the same pass.
            pendingDestroy_.push_back(it->first);
            it = delayedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
        // The batch is taken out first because callbacks may queue more while it is processed;
        // those entries wait for the next turn of the loop.
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& ref : comps) {
            // A component of a dying object is left to DestroyObjectNow, which handles it with the
            // rest of the object.
            if (Component* c = ref.Get(); c && !c->gameObject_->destroying_) DestroyComponentNow(c);
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : objs) {
            if (GameObject* g = ref.Get(); g && !g->destroying_) DestroyObjectNow(g);
        }
    }
}

}  // namespace engine
