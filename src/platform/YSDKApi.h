#pragma once
// The game's side of the mobile login SDK: initialises the native side once, asks it to log in
// and remembers the last answer. Answers reach the pending handler on the main thread through
// YSDKLoom; the handler stays stored, so every later answer runs it again.
#include <functional>
#include <memory>

#include "engine/platform/LoginSide.h"
#include "services/Singleton.h"

class YSDKApi : public VellUtils::Singleton<YSDKApi> {
public:
    // The native login object made by Init (com.mysdk.YSDKActivity on Android).
    std::unique_ptr<engine::ILoginSide> helper;
    // Set by Login; never cleared.
    std::function<void(bool)> onLoginSucceed;

    void Init();
    // Init must have run before.
    void Login(std::function<void(bool)> callback);
    // Runs the pending handler; an answer with no Login before it is dropped.
    void OnLoginResult(bool succeed);
    bool HasInited() const { return hasInited; }
    bool HasLogin() const { return hasLogin; }

    // How Init makes the native side (tests and other platforms); empty: the platform's own.
    static void UseLoginSide(std::function<std::unique_ptr<engine::ILoginSide>()> factory);

private:
    friend class VellUtils::Singleton<YSDKApi>;
    friend struct std::default_delete<YSDKApi>;
    YSDKApi() = default;
    ~YSDKApi();

    bool hasInited = false;
    bool hasLogin = false;
    // Answers carry a weak copy: an answer still in flight when this bridge is gone is dropped
    // instead of reaching a later one.
    std::shared_ptr<YSDKApi*> self_ = std::make_shared<YSDKApi*>(this);
    static inline std::function<std::unique_ptr<engine::ILoginSide>()> factory_;
};
