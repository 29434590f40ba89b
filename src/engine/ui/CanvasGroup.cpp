/*
 * Combines the canvas groups on an object and its ancestors into one state: alphas multiply, so
 * 0.5 under 0.5 gives 0.25, while one false flag switches that flag off for everything below.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

bool CanvasGroup::Apply(const GameObject* obj, State& s) {
    bool ignoreParents = false;
    // Walked for every control every frame: no list is built.
    for (const auto& c : obj->components()) {
        const CanvasGroup* g = detail::CastComponent<CanvasGroup>(c.get());
        if (!g || g->IsDestroying() || !g->enabled()) continue;
        s.alpha *= g->alpha_;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        ignoreParents = ignoreParents || g->ignoreParentGroups;
    }
    return !ignoreParents;
}

CanvasGroup::State CanvasGroup::StateAt(const GameObject* obj) {
    State s;
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        // The object that ignores its parents has already been applied here; only those above it
        // are left out.
        if (!Apply(t->gameObject(), s)) break;
    }
    return s;
}

}  // namespace engine
