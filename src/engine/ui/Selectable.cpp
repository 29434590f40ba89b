/*
 * Turns the interactable setting, canvas groups and pointer flags into one state, and fades the
 * target graphic to that state's colour. Pointer handlers only change a flag and call ApplyState,
 * which returns early while the state matches shown_. LateUpdate makes the same call to catch
 * changes that arrive without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Pointer flags and the shown state are not copied, so a copy starts neither pressed nor
// highlighted.
Selectable::Selectable(const Selectable& o)
    : Component(o), transition(o.transition), colors(o.colors), interactable_(o.interactable_) {
    targetGraphic.Rebase(o.targetGraphic, o.gameObject());
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get(gameObject())) return g;
    return gameObject()->GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Drops a held press, so switching the control on again does not bring back the pressed look.
    if (!value) pointerDown_ = false;
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::StateAt(gameObject()).interactable;
}

// The order sets the priority: a press outranks hovering, and since OnPointerExit leaves
// pointerDown_ set, a control stays Pressed when the pointer slides off it.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyState(bool instant) {
    const State s = currentState();
    // An instant call goes through even for an unchanged state, so OnEnable can set the colour
    // again.
    if (everShown_ && s == shown_ && !instant) return;
    shown_ = s;
    everShown_ = true;
    if (transition != Transition::ColorTint) return;
    Graphic* g = graphic();
    if (!g) return;
    Color c = s == State::Disabled ? colors.disabledColor
              : s == State::Pressed ? colors.pressedColor
              : s == State::Highlighted ? colors.highlightedColor
                                        : colors.normalColor;
    c = c * colors.colorMultiplier;
    g->CrossFadeColor(c, instant ? 0.f : colors.fadeDuration);
}

void Selectable::Awake() {}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    // Leaves its graphic untinted while it is off.
    if (Graphic* g = graphic(); g && transition == Transition::ColorTint) g->CrossFadeColor(Color::White(), 0.f);
    // Forgets the shown state, because the graphic is now white and no longer matches it.
    everShown_ = false;
}

// Canvas groups above can change at any time; the look follows within the frame.
void Selectable::LateUpdate() { ApplyState(false); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    ApplyState(false);
}

// Unlike a press, a release is handled even when not interactable, so pointerDown_ cannot stay
// stuck.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}

}  // namespace engine
