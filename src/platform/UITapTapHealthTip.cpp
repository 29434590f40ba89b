/*
 * Shows one of two health messages and acts on its button. Open stores the message type along with
 * setting the texts, and BtnSure reads that type later to decide whether the game ends or the
 * window just closes.
 */
#include "platform/UITapTapHealthTip.h"

#include "engine/core/GameObject.h"
#include "platform/TapSDKCtrl.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/widgets/LangText.h"

using namespace engine;

void UITapTapHealthTip::Awake() { UIManager::AddBtnListener(transform()); }

void UITapTapHealthTip::Open(E_HealthTipType type) {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationIn();
    mType = type;
    const char* desc = "";
    const char* btn = "";
    if (type == E_HealthTipType::Tip) {
        desc = kTipDesc;
        btn = kTipBtn;
    } else if (type == E_HealthTipType::OverTime) {
        desc = kOverTimeDesc;
        btn = kOverTimeBtn;
    }
    // A type that is neither of the two leaves the key empty, and the text is cleared so that no
    // earlier message stays visible.
    if (*desc) LangText::Show(txtDesc.Get(), desc);
    else if (Text* t = txtDesc.Get()) t->SetText("");
    if (*btn) LangText::Show(txtBtn.Get(), btn);
    else if (Text* t = txtBtn.Get()) t->SetText("");
}

void UITapTapHealthTip::OnBtnClick(GameObject* btn) {
    if (btn && btn->name() == kSureButton) BtnSure();
}

void UITapTapHealthTip::BtnSure() {
    if (mType == E_HealthTipType::OverTime) TapSDKCtrl::I().LogoutGame();
    Close();
}

void UITapTapHealthTip::Close() {
    // Without a pop animation the window is deactivated directly.
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationOut();
    else gameObject()->SetActive(false);
}
