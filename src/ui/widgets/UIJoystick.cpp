/*
 * A press claims the stick for one pointer, and Follow turns that pointer's position into the
 * knob's offset and the direction. Release resets both, on pointer up or when the component is
 * disabled.
 */
#include "ui/widgets/UIJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

void UIJoystick::OnPointerDown(PointerEventData& data) {
    pointerId_ = data.pointerId;
    isDragging = true;
    Follow(data);
}

void UIJoystick::OnDrag(PointerEventData& data) {
    if (isDragging && data.pointerId == pointerId_) Follow(data);
}

void UIJoystick::OnPointerUp(PointerEventData& data) {
    // Another finger lifting elsewhere must not let go of the stick.
    if (data.pointerId == pointerId_) Release();
}

void UIJoystick::OnDisable() { Release(); }

void UIJoystick::Follow(const PointerEventData& data) {
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    Vector2 local{0, 0};
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, data.position, data.pressEventCamera(),
                                                                         local)) {
        return;
    }
    // The centre of the base, whatever its pivot.
    const Rect r = rt->rect();
    Vector2 offset = local - Vector2(r.x + r.width / 2, r.y + r.height / 2);
    const float len = glm::length(offset);
    // With radius 100, an offset of (300, 400) has length 500 and shrinks to (60, 80), giving
    // direction (0.6, 0.8). A radius of 0 or less gives no direction.
    if (radius > 0 && len > radius) offset *= radius / len;
    direction = radius > 0 ? offset / radius : Vector2(0, 0);
    if (knob) knob->SetAnchoredPosition(offset);
}

void UIJoystick::Release() {
    isDragging = false;
    direction = {0, 0};
    if (knob) knob->SetAnchoredPosition({0, 0});
}
