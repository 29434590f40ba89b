#pragma once
// A consent window for callers other than the loading screen: its own two document addresses,
// the same four buttons, and HasAgree for a caller that wants to skip it once agreed.
//
// Init stores the callback but closing never runs it; a caller that needs to hear the outcome
// reads HasAgree after the window has closed.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class UIPopPrivacyWindow : public engine::Component {
public:
    static void SetPrivacyPolicyURL(std::string url);
    static void SetUserAgreementURL(std::string url);
    static const std::string& PrivacyPolicyURL();
    static const std::string& UserAgreementURL();
    // True when "agree" holds the integer 1.
    static bool HasAgree();

    std::function<void()> onWindowClose;

    void Init(std::function<void()> onClose);
    // "agreement", "privacy", "agree", "cancel"; anything else is ignored.
    void OnButtonDown(const std::string& type);
    void Close(bool result);

private:
    // Set from URLConfig on first use unless a caller set them first.
    static inline std::string privacyPolicyURL;
    static inline std::string userAgreementURL;
    static inline bool privacySet = false;
    static inline bool agreementSet = false;
};
