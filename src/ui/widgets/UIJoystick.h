#pragma once
// An on-screen stick: dragging from its base moves the knob (a child) up to `radius` canvas
// units away; `direction` is the knob's offset over the radius (length at most 1) while
// `isDragging`, and the knob springs back to the centre on release.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class RectTransform;
}

class UIJoystick : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
public:
    JJ_COPYABLE(UIJoystick)

    // The knob shown at the stick's offset; optional.
    engine::Ref<engine::RectTransform> knob;
    // Canvas units from the centre at full deflection.
    float radius = 100.f;
    bool isDragging = false;
    engine::Vector2 direction{0, 0};

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDisable() override;

private:
    void Follow(const engine::PointerEventData& data);
    void Release();
    int pointerId_ = 0;
};
