/*
 * Gives the on or off state worked out by UISwitchBase its visible form, and offers lookups for a
 * child's position and the active child.
 */
#include "ui/widgets/UISwitchChild.h"

#include "engine/core/GameObject.h"
#include "ui/widgets/UIColorIndex.h"
#include "ui/widgets/UIFrameIndex.h"

void UISwitchChild::UpdateChild(engine::Transform* child, bool state) {
    engine::GameObject* go = child->gameObject();
    switch (action) {
        case ACTION::OBJECT_ACTIVE: go->SetActive(state); break;
        case ACTION::FRAME_INDEX:
            // A child without the component is left as it is.
            if (auto* f = go->GetComponent<UIFrameIndex>()) f->SetIndex(state ? 1 : 0);
            break;
        case ACTION::COLOR_INDEX:
            if (auto* c = go->GetComponent<UIColorIndex>()) c->SetIndex(state ? 1 : 0);
            break;
        case ACTION::SCALE_ZERO: child->SetLocalScale(state ? engine::Vector3(1) : engine::Vector3(0)); break;
    }
}

engine::Vector3 UISwitchChild::GetChildPosition(int index) const {
    // With no children the clamp yields 0 and ChildAt returns null, hence the fallback.
    engine::Transform* child = ChildAt(Clamp(index));
    return child ? child->position() : engine::Vector3(0);
}

engine::GameObject* UISwitchChild::GetActiveChild() const {
    // Neither parent nor isReverse plays a part here, unlike in GetChildPosition.
    for (engine::Transform* c : transform()->children())
        if (c->gameObject()->activeSelf()) return c->gameObject();
    return nullptr;
}
