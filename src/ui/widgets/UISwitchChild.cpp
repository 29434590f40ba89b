#include "ui/widgets/UISwitchChild.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "ui/widgets/UIColorIndex.h"
#include "ui/widgets/UIFrameIndex.h"

engine::Transform* UISwitchChild::Parent() const { return parent ? parent.Get() : transform(); }

int UISwitchChild::GetMaxIndex() const { return Parent()->childCount(); }

int UISwitchChild::Clamp(int value) const {
    const int n = GetMaxIndex();
    return std::clamp(value, 0, mode == MODE::SELECT_ONE ? std::max(0, n - 1) : n);
}

engine::Transform* UISwitchChild::ChildAt(int k) const {
    engine::Transform* p = Parent();
    const int n = p->childCount();
    if (k < 0 || k >= n) return nullptr;
    return p->GetChild(isReverse ? n - 1 - k : k);
}

void UISwitchChild::SetIndex(int value) {
    const int i = Clamp(value);
    const int n = GetMaxIndex();
    for (int k = 0; k < n; ++k) {
        bool state = false;
        switch (mode) {
            case MODE::SELECT_ONE: state = k == i; break;
            case MODE::DISPLAY_COUNT: state = k < i; break;
            case MODE::HIDE_COUNT: state = k >= i; break;
        }
        UpdateChild(ChildAt(k), state);
    }
    index_ = i;
}

void UISwitchChild::UpdateChild(engine::Transform* child, bool state) const {
    if (!child) return;
    engine::GameObject* go = child->gameObject();
    switch (action) {
        case ACTION::OBJECT_ACTIVE: go->SetActive(state); break;
        case ACTION::FRAME_INDEX:
            if (auto* f = go->GetComponent<UIFrameIndex>()) f->SetIndex(state ? 1 : 0);
            break;
        case ACTION::COLOR_INDEX:
            if (auto* c = go->GetComponent<UIColorIndex>()) c->SetIndex(state ? 1 : 0);
            break;
        case ACTION::SCALE_ZERO: child->SetLocalScale(state ? engine::Vector3(1) : engine::Vector3(0)); break;
    }
}

engine::Vector3 UISwitchChild::GetChildPosition(int index) const {
    engine::Transform* child = ChildAt(Clamp(index));
    return child ? child->position() : engine::Vector3(0);
}

engine::GameObject* UISwitchChild::GetActiveChild() const {
    for (engine::Transform* c : transform()->children())
        if (c->gameObject()->activeSelf()) return c->gameObject();
    return nullptr;
}
