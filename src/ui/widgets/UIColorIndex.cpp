/*
 * SetIndex limits the number to the list, picks the colour there and then lets type decide who
 * receives it.
 */
#include "ui/widgets/UIColorIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace {

template <class T>
std::vector<T*> Targets(engine::GameObject* go, bool forEachChild) {
    if (forEachChild) return go->GetComponentsInChildren<T>(true);
    // An object without the component gives an empty list, so the caller's loop does nothing.
    if (T* t = go->GetComponent<T>()) return {t};
    return {};
}

}  // namespace

void UIColorIndex::SetIndex(int value) {
    // The upper bound stays at 0 for an empty list, as std::clamp needs low <= high. With 3
    // colours, 7 becomes 2 and -1 becomes 0.
    const int clamped = std::clamp(value, 0, std::max(0, static_cast<int>(colors.size()) - 1));
    if (colors.empty()) {
        engine::Log::Warning("UIColorIndex on " + gameObject()->name() + " has no colors");
        index_ = clamped;
        return;
    }
    const engine::Color c = colors[static_cast<std::size_t>(clamped)];
    switch (type) {
        case TYPE::UIElement:
            for (auto* g : Targets<engine::Graphic>(gameObject(), forEachChild)) g->SetColor(c);
            break;
        case TYPE::Shadow:
            for (auto* s : Targets<engine::Shadow>(gameObject(), forEachChild)) s->SetEffectColor(c);
            break;
        case TYPE::Event:
            curColor = c;
            colorEvent.Invoke(c);
            break;
    }
    index_ = clamped;
}
