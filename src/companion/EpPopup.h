#pragma once
// Base of the companion app's popups: opened and closed by the popup animation on the same
// object; every button under the popup is wired to OnButton, "btnClose" closes it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "ui/framework/UIManager.h"

class UIPopAnimate;

namespace Empty {

class EpPopup : public engine::Component, public IUIBtnClickHandler {
public:
    // PopEnd of the popup animation.
    void CloseBtn();

    void OnBtnClick(engine::GameObject* btn) override;
    void Awake() override;

protected:
    // PopStart of the popup animation.
    void PopStart();
    UIPopAnimate* pop() const;
    virtual void OnButton(const std::string& /*name*/) {}
};

}  // namespace Empty
