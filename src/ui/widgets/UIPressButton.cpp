#include "ui/widgets/UIPressButton.h"

void UIPressButton::OnPointerDown(engine::PointerEventData& data) {
    isTouchDown = true;
    pointerId_ = data.pointerId;
}

void UIPressButton::OnPointerUp(engine::PointerEventData& data) {
    // A second finger lifted elsewhere does not release the hold of the first.
    if (data.pointerId == pointerId_) isTouchDown = false;
}
