#pragma once
// A button: a press and release on it (without dragging away into a drag) is a click.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    JJ_COPYABLE(Button)
    Button() = default;
    Button(const Button&) = default;

    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& data) override;
    // Clicks from code: only when the button could be clicked.
    void Press();
};

// A toggle switches on a click; its graphic (a check mark) shows while it is on. In a group,
// switching one on switches the others off.
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    JJ_COPYABLE(Toggle)
    Toggle() = default;
    Toggle(const Toggle& o);
    ~Toggle() override;

    LocalRef<Graphic> checkGraphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& data) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowCheck(bool instant);
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    JJ_COPYABLE(ToggleGroup)
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}
    // Whether every toggle of the group may be off.
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnedOn(Toggle* t, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
