/*
 * A click reaches Toggle, which works out the next index, lets SetIndex apply that state to the
 * handle and mark, and only then tells the listeners, so they find the new index already stored.
 */
#include "ui/widgets/UIToggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"

UIToggle::UIToggle(const UIToggle& other)
    : Component(other), handleStates(other.handleStates), onToggle(other.onToggle), index_(other.index_) {
    background.Rebase(other.background, other.gameObject());
    mark.Rebase(other.mark, other.gameObject());
    handle.Rebase(other.handle, other.gameObject());
}

void UIToggle::SetIndex(int value) {
    if (handleStates.empty()) return;
    // The empty check above keeps the upper bound from falling below zero. With three states, 7
    // becomes 2 and -1 becomes 0.
    const int i = std::clamp(value, 0, static_cast<int>(handleStates.size()) - 1);
    const HandleState& s = handleStates[static_cast<std::size_t>(i)];
    if (engine::Image* h = handle.Get(gameObject())) {
        h->transform()->SetLocalPosition(s.position);
        h->sprite = s.sprite;
    }
    if (engine::Image* m = mark.Get(gameObject())) m->gameObject()->SetActive(i > 0);
    index_ = i;
}

void UIToggle::Toggle() {
    const int n = static_cast<int>(handleStates.size());
    // With three states, index 2 gives (2 + 1) % 3 = 0, the first again.
    if (n > 0) SetIndex((index_ + 1) % n);
    else index_ = 0;
    onEventToggle.Invoke();
    if (onToggle) onToggle(index_);
}

void UIToggle::SaveHandleState() {
    engine::Image* h = handle.Get(gameObject());
    if (!h) return;
    HandleState s;
    s.sprite = h->sprite;
    s.position = h->transform()->localPosition();
    handleStates.push_back(std::move(s));
}

void UIToggle::OnPointerClick(engine::PointerEventData& /*data*/) { Toggle(); }
