#pragma once
// One recommendation cell: its picture over a theme-coloured name strip.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Empty {

class CellRecommend : public engine::Component {
public:

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> bottom;
    int curImdex = 0;

    void Init(const std::string& name, int code);
    void OnTouchCell();

    void Awake() override;
};

}  // namespace Empty
