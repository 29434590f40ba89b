/*
 * Wires the popup's buttons on waking and sends a click either to the closing animation or to the
 * subclass. Without a UIPopAnimate on the object, opening and closing only log a warning.
 */
#include "companion/EpPopup.h"

#include "engine/core/Log.h"
#include "ui/framework/UIPopAnimate.h"

namespace Empty {

void EpPopup::Awake() { UIManager::AddBtnListener(transform()); }

UIPopAnimate* EpPopup::pop() const {
    auto* p = gameObject()->GetComponent<UIPopAnimate>();
    if (!p) engine::Log::Warning(TypeName() + ": no popup animation");
    return p;
}

void EpPopup::PopStart() {
    if (UIPopAnimate* p = pop()) p->PopStart();
}

void EpPopup::CloseBtn() {
    if (UIPopAnimate* p = pop()) p->PopEnd();
}

void EpPopup::OnBtnClick(engine::GameObject* btn) {
    if (!btn) return;
    if (btn->name() == "btnClose") CloseBtn();
    else OnButton(btn->name());
}

}  // namespace Empty
