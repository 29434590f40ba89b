#include "ui/widgets/UISliderPin.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

void UISliderPin::Update() {
    if (!slider) return;
    engine::RectTransform* fill = slider->fillRect.Get(slider->gameObject());
    if (!fill) return;
    // The edge in world units: the rectangle's size scaled by the canvas, so the pin stays on
    // the edge on any screen.
    engine::Vector3 corners[4];
    fill->GetWorldCorners(corners);
    const engine::Vector3 centre = fill->position();
    const float halfWidth = (corners[2].x - corners[0].x) * 0.5f;
    const float halfHeight = (corners[2].y - corners[0].y) * 0.5f;
    engine::Vector3 pin = transform()->position();
    switch (slider->direction) {
        case engine::Slider::Direction::LeftToRight: pin.x = centre.x + halfWidth; break;
        case engine::Slider::Direction::RightToLeft: pin.x = centre.x - halfWidth; break;
        case engine::Slider::Direction::BottomToTop: pin.y = centre.y + halfHeight; break;
        case engine::Slider::Direction::TopToBottom: pin.y = centre.y - halfHeight; break;
    }
    transform()->SetPosition(pin);
}
