#pragma once
// A button held rather than clicked: `isTouchDown` reads true from a press on it until the
// pointer is released (or the button is disabled).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

class UIPressButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    JJ_COPYABLE(UIPressButton)

    bool isTouchDown = false;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDisable() override { isTouchDown = false; }

private:
    int pointerId_ = 0;
};
