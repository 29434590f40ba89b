#pragma once
// A small sequence player for UI objects: its items, sorted by priority, are set to their start
// values and tweened one after another or together; the callback runs at the end.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "ui/screens/UIBhvAmnItem.h"

class UIBhvAmn : public engine::Component {
public:
    JJ_COPYABLE(UIBhvAmn)

    std::vector<UIBhvAmnItem> bhvItemArr;
    std::function<void()> callback;

    // Builds and starts the sequence; returns the longest single runTime (0 for no items). Items
    // appended one after another make the sequence last longer than that.
    float Act(std::function<void()> inCallback);
};
