#pragma once
// One task slot of the task tip popup: the fruit icon and "x<need>".
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/level/S_TaskInfo.h"
#include "ui/widgets/UIAtlasFrame.h"

class UITaskItem : public engine::Component {
public:
    JJ_COPYABLE(UITaskItem)

    engine::Ref<UIAtlasFrame> uIAtlasFrame;
    engine::Ref<engine::Text> txtFruitNum;

    void Init(const S_TaskInfo& taskInfo);
};
