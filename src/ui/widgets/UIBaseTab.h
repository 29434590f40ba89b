#pragma once
// Tab bars: the children of the object are the tabs. Selecting one raises onTabChange and
// redraws every tab through UpdateTabState; derived bars decide what a tab looks like.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

class UIBaseTab : public engine::Component {
public:
    engine::UIEvent<int> onTabChange;
    int curIndex = 0;

    // Shows the tabs for curIndex and binds the tab buttons.
    virtual void Init();
    // Clamped to 0..child count (the count itself selects no tab); the current tab is ignored.
    void ToggleTab(int index);
    void NextTab() { ToggleTab(curIndex + 1); }
    void BackTab() { ToggleTab(curIndex - 1); }
    // Redraws every tab for index; curIndex and the event stay as they are.
    void ForceUpdateDisplay(int index);

protected:
    virtual void UpdateTabState(engine::GameObject* obj, bool isSelected) = 0;
    // Runs after a selection changed.
    virtual void OnButtonDown(int /*index*/) {}
    // Every child gets a button (added when missing) whose only click listener selects it.
    void BindButtons();
};

// A tab bar that leaves the look of each tab to its owner.
class UIGroupTab : public UIBaseTab {
public:
    JJ_COPYABLE(UIGroupTab)
    std::function<void(engine::GameObject*, bool)> onRefreshCell;

    void Start() override { Init(); }
    // Every button on or under this object, inactive ones too.
    void SetInteractable(bool value);

protected:
    void UpdateTabState(engine::GameObject* obj, bool isSelected) override;
};

// Page dots: one child per page, the selected one opaque.
class UIPageHandle : public UIBaseTab {
public:
    JJ_COPYABLE(UIPageHandle)

    // Shows pageMax dots (copying the first when there are fewer), redraws and binds them.
    void Init(int page, int pageMax);
    void Init() override { UIBaseTab::Init(); }

protected:
    void UpdateTabState(engine::GameObject* handle, bool selected) override;
    void OnButtonDown(int index) override;
};
