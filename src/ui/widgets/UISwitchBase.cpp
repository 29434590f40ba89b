/*
 * Clamps a number against the child count, works out an on or off state for each child from the
 * mode and leaves its effect to the derived class.
 */
#include "ui/widgets/UISwitchBase.h"

#include <algorithm>

engine::Transform* UISwitchBase::Parent() const { return parent ? parent.Get() : transform(); }

int UISwitchBase::GetMaxIndex() const { return Parent()->childCount(); }

int UISwitchBase::Clamp(int value) const {
    const int n = GetMaxIndex();
    // The counting modes admit n itself: with 5 children, 5 turns all on in DISPLAY_COUNT and all
    // off in HIDE_COUNT.
    return std::clamp(value, 0, mode == MODE::SELECT_ONE ? std::max(0, n - 1) : n);
}

engine::Transform* UISwitchBase::ChildAt(int k) const {
    engine::Transform* p = Parent();
    const int n = p->childCount();
    if (k < 0 || k >= n) return nullptr;
    return p->GetChild(isReverse ? n - 1 - k : k);
}

void UISwitchBase::SetIndex(int value) {
    const int i = Clamp(value);
    const int n = GetMaxIndex();
    for (int k = 0; k < n; ++k) {
        bool state = false;
        switch (mode) {
            case MODE::SELECT_ONE: state = k == i; break;
            case MODE::DISPLAY_COUNT: state = k < i; break;
            case MODE::HIDE_COUNT: state = k >= i; break;
        }
        if (engine::Transform* child = ChildAt(k)) UpdateChild(child, state);
    }
    // Stored last, so index() still gives the previous number inside UpdateChild.
    index_ = i;
}
