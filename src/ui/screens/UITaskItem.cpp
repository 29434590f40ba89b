#include "ui/screens/UITaskItem.h"

#include <string>

#include "engine/core/GameObject.h"

void UITaskItem::Init(const S_TaskInfo& taskInfo) {
    if (UIAtlasFrame* icon = uIAtlasFrame.Get()) {
        icon->SetIndex(taskInfo.typeId);
        icon->gameObject()->SetActive(true);
    }
    if (engine::Text* t = txtFruitNum.Get()) t->SetText("x" + std::to_string(taskInfo.needNum));
}
