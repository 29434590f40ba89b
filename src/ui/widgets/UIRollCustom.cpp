/*
 * Sends the rolled number to the inherited text output or to a slider.
 */
#include "ui/widgets/UIRollCustom.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

void UIRollCustom::UpdateText() {
    if (compType == ComponentType::Text) {
        UIRollNumber::UpdateText();
        return;
    }
    if (auto* slider = gameObject()->GetComponent<engine::Slider>()) slider->SetValue(value);
}

void UIRollCustom::Update() {
    // Read before the base update to catch the frame in which rolling ends.
    const bool rolling = isScrolling;
    UIRollNumber::Update();
    if (rolling && !isScrolling) UpdateComponent();
}
