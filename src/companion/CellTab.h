#pragma once
// One tab button: a plain look and a selected look (a theme-coloured bar behind its name).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UISwitchChild.h"

namespace Empty {

class CellTab : public engine::Component {
public:

    engine::Ref<engine::Text> text0;
    engine::Ref<engine::Text> text1;
    engine::Ref<UISwitchChild> switchChild;
    engine::Ref<engine::Image> bar1;

    void Init(const std::string& name);
    // 0: plain; any other: selected, with a punch of the name.
    void SetState(int state);
};

}  // namespace Empty
