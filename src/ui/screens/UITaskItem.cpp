#include "ui/screens/UITaskItem.h"

#include <string>

#include "engine/core/GameObject.h"

void UITaskItem::Init(const S_TaskInfo& taskInfo) {
    if (UIAtlasFrame* icon = uIAtlasFrame.Get()) {
        icon->SetIndex(taskInfo.typeId);
        icon->gameObject()->SetActive(true);
    }
    if (engine::Text* t = txtFruitNum.Get()) {
        // Appended rather than concatenated: g++ 12 at -O3 warns falsely (-Wrestrict) on "x" + string.
        std::string label = "x";
        label += std::to_string(taskInfo.needNum);
        t->SetText(label);
    }
}
