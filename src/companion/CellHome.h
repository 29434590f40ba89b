#pragma once
// One entry cell of a catalogue grid: the entry's picture over a theme-coloured name strip.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Empty {

class CellHome : public engine::Component {
public:

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> bottom;
    // Takes its picture from the juice icons instead of the fruit icons.
    bool isTheme = false;
    int curImdex = 0;

    void Init(const std::string& name, int code);
    // Tells the panel above which entry was tapped ("OnSelectType").
    void OnTouchCell();

    void Awake() override;
};

}  // namespace Empty
