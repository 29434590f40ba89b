#include "platform/YSDKApi.h"

#include "engine/core/Log.h"
#include "platform/IYSDListener.h"

YSDKApi::~YSDKApi() {
    self_.reset();
    // The native side answers what is still pending and joins its threads before we are gone.
    helper.reset();
}

void YSDKApi::UseLoginSide(std::function<std::unique_ptr<engine::ILoginSide>()> factory) {
    factory_ = std::move(factory);
}

void YSDKApi::Init() {
    if (hasInited) {
        engine::Log::Warning("Has Inited YSdk!");
        return;
    }
    helper = factory_ ? factory_() : engine::ILoginSide::Create();
    std::weak_ptr<YSDKApi*> weak = self_;
    auto listener = std::make_shared<IYSDListener>([weak](bool succeed) {
        if (auto self = weak.lock()) (*self)->OnLoginResult(succeed);
    });
    helper->SetupCallback(std::move(listener));
    helper->Init();
    hasInited = true;
}

void YSDKApi::Login(std::function<void(bool)> callback) {
    onLoginSucceed = [this, callback = std::move(callback)](bool succeed) {
        hasLogin = succeed;
        if (callback) callback(succeed);
    };
    if (!helper) {
        engine::Log::Error("YSDKApi: Login before Init; nothing is asked");
        return;
    }
    helper->Login();
}

void YSDKApi::OnLoginResult(bool succeed) {
    if (!onLoginSucceed) return;
    // A copy: the handler may call Login and replace itself.
    auto handler = onLoginSucceed;
    handler(succeed);
}
