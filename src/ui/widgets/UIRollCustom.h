#pragma once
// The rolling of UIRollNumber driving another component: a slider on the same object takes the
// rolled value; a text target shows it in UIRollNumber's formats.
#include <cstdint>

#include "engine/core/Fields.h"
#include "ui/screens/UIRollNumber.h"

class UIRollCustom : public UIRollNumber {
public:
    enum class ComponentType : std::int32_t { Text = 0, Slider = 1 };
    JJ_ENUM_IN_CLASS(ComponentType, Text, Slider)

    UIRollCustom() = default;
    UIRollCustom(const UIRollCustom& other) = default;
    JJ_COPYABLE(UIRollCustom)

    ComponentType compType = ComponentType::Text;

    // Hands the value to the driven component.
    void UpdateText() override;
    void UpdateComponent() { UpdateText(); }
    // Also hands over the target the roll snaps to, so a slider ends exactly on it.
    void Update() override;
};
