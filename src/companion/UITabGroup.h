#pragma once
// The home window's tab bar: one CellTab per catalogue tab, and a last one of its own (the user
// tab) that the catalogue leaves alone.
#include "ui/widgets/UIBaseTab.h"

namespace Empty {

class UITabGroup : public UIBaseTab {
public:

    bool isSelect = true;

    void Init() override;
    void Start() override { Init(); }
    // Every button under the bar.
    void SetInteractable(bool b);

protected:
    void UpdateTabState(engine::GameObject* obj, bool selected) override;
};

}  // namespace Empty
