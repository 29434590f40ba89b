#pragma once
// The home window: the app's title on a theme-coloured top bar, the tab bar, and one visible
// panel per tab.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UISwitchChild.h"

namespace Empty {

class UITabGroup;

class UIHome : public engine::Component {
public:

    engine::Ref<UITabGroup> tabGroup;
    engine::Ref<engine::Text> title;
    engine::Ref<UISwitchChild> panelRoot;
    engine::Ref<engine::Image> topImage;
    float color_r = 1, color_g = 1, color_b = 1, color_a = 1;

    // Shows panel `index` and fills it.
    void OnTabChange(int index);

    void Awake() override;
    void Start() override;
};

}  // namespace Empty
