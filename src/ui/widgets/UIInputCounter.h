#pragma once
// A whole-number input between a minus and a plus button, kept within min..max.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalRef.h"
#include "engine/ui/UIEvent.h"

class UIInputCounter : public engine::Component {
public:
    UIInputCounter() = default;
    // The copy's field and buttons are the same parts of the copy.
    UIInputCounter(const UIInputCounter& other);
    JJ_COPYABLE(UIInputCounter)

    std::int32_t min = 0;
    std::int32_t max = 9999;
    engine::LocalRef<engine::InputField> numberField;
    engine::LocalRef<engine::Button> buttonLeft;
    engine::LocalRef<engine::Button> buttonRight;
    engine::UIEvent<int> onCounterChange;

    std::int32_t counter() const { return counter_; }
    // A change is shown in the field and raises onCounterChange.
    void SetCounter(std::int32_t value);
    void AddCount();
    void SubCount();
    // The typed text as a whole number (0 when it is not one), kept within min..max.
    void OnEditCounter(const std::string& text);
    std::int32_t Clamp(std::int64_t value) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
    engine::InputField* Field() const { return numberField.Get(gameObject()); }
    std::int32_t counter_ = 0;
    int leftId_ = 0, rightId_ = 0, editId_ = 0;
    engine::Ref<engine::Button> wiredLeft_, wiredRight_;
    engine::Ref<engine::InputField> wiredField_;
};
