#pragma once
// A grid of entry cells of one catalogue tab (the fruit tab; UIPanelTheme the same for the
// juices). A cell tapped opens the list of that entry's rows.
#include <string>
#include <vector>

#include "companion/BaseHomePanel.h"
#include "engine/core/Transform.h"

namespace Empty {

class UIPanelHome : public BaseHomePanel {
public:

    engine::Ref<engine::Transform> conent;
    engine::Ref<engine::GameObject> cellHomePre;
    // Collected entry names and codes; kept across Init calls.
    std::vector<std::string> ImageNames;
    std::vector<int> typeId;
    int index_ = 0;

    void Init(int index) override;
    void OnSelectType(int code);

    void Awake() override;
    void Start() override;
};

class UIPanelTheme : public UIPanelHome {
public:
};

// Appends the names (and codes, and descriptions when asked) of tab `tab`'s entries not yet
// collected, in table order.
void CollectNames(int tab, std::vector<std::string>& names, std::vector<int>& codes,
                  std::vector<std::string>* descriptions);

}  // namespace Empty
