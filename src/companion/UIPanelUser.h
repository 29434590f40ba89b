#pragma once
// The user tab: the user agreement, the privacy policy, suggestions and leaving the app.
#include <string>

#include "companion/BaseHomePanel.h"
#include "ui/framework/UIManager.h"

namespace Empty {

class UIPanelUser : public BaseHomePanel, public IUIBtnClickHandler {
public:
    static constexpr const char* kLoginStateKey = "wechatLoginState";

    // "suggestBtn", "btnAgreement", "btnPrivacy", "btnExit".
    void OnButtonDown(const std::string& name);

    void OnBtnClick(engine::GameObject* btn) override { OnButtonDown(btn ? btn->name() : std::string()); }
    void Awake() override { UIManager::AddBtnListener(transform()); }
};

}  // namespace Empty
