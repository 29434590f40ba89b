#pragma once
// One answer button of the quiz, with its right and wrong looks (a child switcher).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/widgets/UISwitchChild.h"

namespace Empty {

class AanswerItem : public engine::Component {
public:
    static constexpr int kRightLook = 0;
    static constexpr int kWrongLook = 1;

    engine::Ref<engine::Button> button;
    engine::Ref<UISwitchChild> swichBg;
    engine::Ref<engine::Text> text;
};

}  // namespace Empty
