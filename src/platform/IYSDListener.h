#pragma once
// The listener the native login side answers through. Its answer may come on any thread; the
// listener only posts it to YSDKLoom, so `result` always runs on the main thread, next frame.
#include <functional>
#include <string>

#include "engine/platform/LoginSide.h"

class IYSDListener final : public engine::ILoginListener {
public:
    // The native interface this proxy stands for.
    static constexpr const char* kInterfaceName = "com.mysdk.IYSDListener";

    explicit IYSDListener(std::function<void(bool)> result);

    // Set at construction, never changed: answers on other threads read it without a lock.
    const std::function<void(bool)> result;
    const std::string interfaceName;

    void OnResult(bool succeed) override;
};
