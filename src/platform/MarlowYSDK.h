#pragma once
// A second bridge to the same native login side, for a caller that brings its own listener.
// The game does not use it.
#include <functional>
#include <memory>

#include "engine/platform/LoginSide.h"
#include "platform/IYSDListener.h"
#include "services/Singleton.h"

class MarlowYSDK : public VellUtils::Singleton<MarlowYSDK> {
public:
    std::unique_ptr<engine::ILoginSide> helper;
    std::shared_ptr<IYSDListener> iysdListener;

    void SetIYSDListener(std::function<void(bool)> callback);
    void Init();
    void Login();
    bool HasInited() const { return hasInited; }

    // How Init makes the native side; empty: the platform's own.
    static void UseLoginSide(std::function<std::unique_ptr<engine::ILoginSide>()> factory);

private:
    friend class VellUtils::Singleton<MarlowYSDK>;
    friend struct std::default_delete<MarlowYSDK>;
    MarlowYSDK() = default;
    ~MarlowYSDK() = default;

    bool hasInited = false;
    static inline std::function<std::unique_ptr<engine::ILoginSide>()> factory_;
};
