/*
 * Turns clicks and calls from code into button and toggle events, and keeps a group's toggles in
 * step. A toggle goes through Set, which flips its state, has the group switch the others off,
 * fades the check mark and then notifies. The group writes its members' state directly, so the
 * keep-one rule in Set does not hold them on.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

Toggle::Toggle(const Toggle& o) : Selectable(o), isOn_(o.isOn_), group_(o.group_) {
    checkGraphic.Rebase(o.checkGraphic, o.gameObject());
}

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = g;
    if (g) {
        g->Add(this);
        // A toggle that joins while on switches the others off without events.
        if (isOn_) g->TurnedOn(this, false);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // A copied toggle carries group_ but enters the group's list only here; Add skips one already
    // listed.
    if (ToggleGroup* g = group_.Get()) g->Add(this);
    ShowCheck(true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that must keep one stays on.
    if (!value && isOn_ && g && !g->allowSwitchOff && g->ActiveToggle() == this) value = true;
    if (value == isOn_) return;
    isOn_ = value;
    // isOn_ is already true here, and the others' handlers run before this toggle's own.
    if (value && g) g->TurnedOn(this, notify);
    ShowCheck(false);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheck(bool instant) {
    if (Graphic* check = checkGraphic.Get(gameObject())) {
        check->CrossFadeColor(Color(1, 1, 1, isOn_ ? 1.f : 0.f), instant ? 0.f : colors.fadeDuration);
    }
}

void ToggleGroup::Add(Toggle* t) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) { return r.Get() == t; })) {
        toggles_.emplace_back(t);
    }
}

void ToggleGroup::Remove(Toggle* t) {
    // Entries whose toggle is gone are dropped in the same pass.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
                   toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
    // Handlers run inside the loop and may change toggles_, which would invalidate its iterators,
    // so a copy is walked.
    const auto snapshot = toggles_;
    for (const Ref<Toggle>& r : snapshot) {
        Toggle* t = r.Get();
        if (!t || t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowCheck(false);
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& r : toggles_) {
        if (Toggle* t = r.Get(); t && t->isOn_ && t->isActiveAndEnabled()) return t;
    }
    return nullptr;
}

// Works even without allowSwitchOff, since only Set checks that.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    const auto snapshot = toggles_;
    for (const Ref<Toggle>& r : snapshot) {
        Toggle* t = r.Get();
        if (!t || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowCheck(false);
        if (notify) t->onValueChanged.Invoke(false);
    }
}

}  // namespace engine
