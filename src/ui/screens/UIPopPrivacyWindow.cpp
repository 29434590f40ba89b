/*
 * Maps four button names onto opening a document, or settling the answer and closing. An address
 * given by a setter wins over URLConfig, and consent lives in the preferences, so HasAgree works
 * without a window.
 */
#include "ui/screens/UIPopPrivacyWindow.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "ui/framework/UIPopAnimate.h"
#include "data/URLConfig.h"

using namespace engine;

void UIPopPrivacyWindow::SetPrivacyPolicyURL(std::string url) {
    privacyPolicyURL = std::move(url);
    privacySet = true;
}

void UIPopPrivacyWindow::SetUserAgreementURL(std::string url) {
    userAgreementURL = std::move(url);
    agreementSet = true;
}

const std::string& UIPopPrivacyWindow::PrivacyPolicyURL() {
    // The flag decides, not the text, so an empty address from the setter still counts as set. The
    // URLConfig value is returned without being copied here, so later calls go through Load again.
    if (!privacySet) {
        URLConfig::Load();
        return URLConfig::privacyWindowPrivacy;
    }
    return privacyPolicyURL;
}

const std::string& UIPopPrivacyWindow::UserAgreementURL() {
    if (!agreementSet) {
        URLConfig::Load();
        return URLConfig::privacyWindowAgreement;
    }
    return userAgreementURL;
}

bool UIPopPrivacyWindow::HasAgree() { return Prefs::GetInt("agree", 0) == 1; }

void UIPopPrivacyWindow::Init(std::function<void()> onClose) {
    onWindowClose = std::move(onClose);
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationIn();
}

void UIPopPrivacyWindow::OnButtonDown(const std::string& type) {
    if (type == "agreement") {
        Application::OpenURL(UserAgreementURL());
    } else if (type == "privacy") {
        Application::OpenURL(PrivacyPolicyURL());
    } else if (type == "agree") {
        // Stored before closing, since Close ignores its argument; cancel leaves an earlier 1
        // untouched.
        Prefs::SetInt("agree", 1);
        Close(true);
    } else if (type == "cancel") {
        Close(false);
    }
}

void UIPopPrivacyWindow::Close(bool /*result*/) {
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationOut();
    else gameObject()->SetActive(false);
}
