#pragma once
// The recommendations tab: a button to the quiz and one to the other recommendations.
#include <string>
#include <vector>

#include "companion/BaseHomePanel.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIManager.h"

namespace Empty {

class UIPanelRecommend : public BaseHomePanel, public IUIBtnClickHandler {
public:

    engine::Ref<engine::Text> recommendDatiTips;
    engine::Ref<engine::Text> recommendTips;
    engine::Ref<engine::Text> recommendTitleTips;
    std::vector<std::string> ImageNames;
    int index_ = 0;

    void Init(int index) override;
    // "btnDati": the quiz; "btnOther": the recommendations of this tab.
    void OnButtonDown(const std::string& name);

    void OnBtnClick(engine::GameObject* btn) override { OnButtonDown(btn ? btn->name() : std::string()); }
    void Awake() override { UIManager::AddBtnListener(transform()); }
};

}  // namespace Empty
