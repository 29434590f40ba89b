/*
 * Keeps an object's component list and its activation state, and delivers messages by name. An
 * object counts as active when its own flag is set, it is not being destroyed, and its parent is
 * active or, for a root, its scene is loaded. Changes to this state go through RefreshActivation,
 * which marks the affected subtree and then hands its components to the engine. Slot 0 of the list
 * holds the Transform, so replacing that means rewiring its parent, its children and the cached
 * pointer together.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().NewObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> c, UpdateMask mask) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->mask_ = mask;
    components_.push_back(std::move(c));
    // On an inactive object the component just waits in the list; RefreshActivation reaches it
    // when the object becomes active.
    if (activeInHierarchy_ && !destroying_) Engine::Get().ActivateComponent(raw);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The concrete type is unknown here, so the mask comes from the instance, where AddComponent
    // would derive it from T.
    const UpdateMask mask = raw->mask_;
    Attach(std::move(c), mask);
    return raw;
}

void GameObject::SwapTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    t->awakeCalled_ = old->awakeCalled_;
    t->live_ = old->live_;
    t->started_ = true;
    // Takes over the old transform's place among its siblings, so sibling order survives the swap.
    if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t.get());
    for (Transform* c : t->children_) c->parent_ = t.get();
    transform_ = t.get();
    // Handles to the old transform must read empty before the next line destroys it.
    old->ClearAnchor();
    components_[0] = std::move(t);
    transform_->Touch();
}

bool GameObject::ParentChainActive() const {
    // The parent's flag already sums up its own ancestors, so one step up is enough.
    if (transform_->parent()) return transform_->parent()->gameObject()->activeInHierarchy_;
    return scene_ && scene_->isLoaded();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (destroying_) return;
    RefreshActivation();
}

void GameObject::MarkActivation(bool should, std::vector<Ref<GameObject>>& changed) {
    activeInHierarchy_ = should;
    changed.emplace_back(this);
    for (Transform* t : transform_->children()) {
        GameObject* c = t->gameObject();
        const bool childShould = should && c->activeSelf_ && !c->destroying_;
        // A child already in the right state is skipped with its whole subtree: deactivating a
        // parent leaves out a child that was switched off itself.
        if (c->activeInHierarchy_ != childShould) c->MarkActivation(childShould, changed);
    }
}

void GameObject::RefreshActivation() {
    const bool should = activeSelf_ && !destroying_ && ParentChainActive();
    if (should == activeInHierarchy_) return;
    Engine& e = Engine::Get();
    // The whole subtree takes its new state first, so callbacks see the hierarchy as it will be
    // (a parent's Awake finds its active children); then the calls run object by object, parent
    // first. Callbacks may add, remove or re-toggle anything: every step checks the state again.
    std::vector<Ref<GameObject>> changed;
    MarkActivation(should, changed);
    for (auto& ref : changed) {
        for (std::size_t i = 0;; ++i) {
            GameObject* g = ref.Get();
            if (!g || g->activeInHierarchy_ != should || i >= g->components_.size()) break;
            Component* c = g->components_[i].get();
            if (should) e.ActivateComponent(c);
            else e.DeactivateComponent(c);
        }
    }
}

bool GameObject::SendMessage(std::string_view method, const std::any& arg, bool requireReceiver) {
    bool received = false;
    std::vector<Ref<Component>> snapshot;
    for (auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        // Uses |= rather than ||, so later components still get the call after one has handled it.
        if (Component* c = ref.Get(); c && !c->IsDestroying()) received |= c->CallHandler(method, arg);
    }
    if (!received && requireReceiver) {
        Log::Error("SendMessage " + std::string(method) + " has no receiver! (" + name_ + ")");
    }
    return received;
}

void GameObject::BroadcastMessage(std::string_view method, const std::any& arg, bool requireReceiver) {
    bool received = false;
    std::vector<Ref<GameObject>> all{Ref<GameObject>(this)};
    // The list grows while it is walked, giving breadth-first order: a root with children A and B,
    // and C under A, yields root, A, B, C. Collecting before sending keeps handlers from
    // disturbing the walk.
    for (std::size_t i = 0; i < all.size(); ++i) {
        GameObject* g = all[i].Get();
        if (!g) continue;
        for (Transform* t : g->transform_->children()) all.emplace_back(t->gameObject());
    }
    for (auto& ref : all) {
        if (GameObject* g = ref.Get()) received |= g->SendMessage(method, arg, false);
    }
    if (!received && requireReceiver) {
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver! (" + name_ + ")");
    }
}

}  // namespace engine
