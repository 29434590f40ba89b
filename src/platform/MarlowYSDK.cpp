#include "platform/MarlowYSDK.h"

#include "engine/core/Log.h"

void MarlowYSDK::UseLoginSide(std::function<std::unique_ptr<engine::ILoginSide>()> factory) {
    factory_ = std::move(factory);
}

void MarlowYSDK::SetIYSDListener(std::function<void(bool)> callback) {
    iysdListener = std::make_shared<IYSDListener>(std::move(callback));
}

void MarlowYSDK::Init() {
    if (hasInited) {
        engine::Log::Warning("Has Inited MarlowSDK!");
        return;
    }
    helper = factory_ ? factory_() : engine::ILoginSide::Create();
    // Without a listener the native side has no one to answer; it logs that on Login.
    helper->SetupCallback(iysdListener);
    helper->Init();
    hasInited = true;
}

void MarlowYSDK::Login() {
    if (!helper) {
        engine::Log::Error("MarlowYSDK: Login before Init; nothing is asked");
        return;
    }
    helper->Login();
}
