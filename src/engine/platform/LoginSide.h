#pragma once
// The native side of the mobile login SDK, as the game reaches it: an object that is constructed,
// given a listener (SetupCallback), initialised (Init) and asked to log in (Login). It answers each
// Login exactly once through ILoginListener::OnResult, on a thread of its own; the game carries the
// answer over to its main thread.
//
// On Android this is the class com.mysdk.YSDKActivity with the listener com.mysdk.IYSDListener.
// Elsewhere DesktopLoginSide stands in: it answers after a set delay with a set outcome.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ILoginListener {
public:
    virtual ~ILoginListener() = default;
    // Called from any thread.
    virtual void OnResult(bool succeed) = 0;
};

class ILoginSide {
public:
    virtual ~ILoginSide() = default;
    virtual void SetupCallback(std::shared_ptr<ILoginListener> listener) = 0;
    virtual void Init() = 0;
    virtual void Login() = 0;

    // The implementation of the platform the game runs on.
    static std::unique_ptr<ILoginSide> Create();
};

class DesktopLoginSide final : public ILoginSide {
public:
    struct Settings {
        std::chrono::milliseconds delay{300};
        bool succeed = true;
    };
    // Defaults, overridden by $JUICEJAR_LOGIN_DELAY_MS and $JUICEJAR_LOGIN_RESULT ("fail" or "ok").
    static Settings SettingsFromEnvironment();

    DesktopLoginSide();
    explicit DesktopLoginSide(Settings settings);
    // Answers the logins still waiting at once (each is still answered exactly once), then joins.
    ~DesktopLoginSide() override;
    DesktopLoginSide(const DesktopLoginSide&) = delete;
    DesktopLoginSide& operator=(const DesktopLoginSide&) = delete;

    void SetupCallback(std::shared_ptr<ILoginListener> listener) override;
    void Init() override;
    // Answers the outcome set now, after the delay set now. Before Init, or with no listener,
    // the login fails (logged); without a listener there is no one to answer.
    void Login() override;

    void SetSettings(Settings settings);
    Settings GetSettings() const;
    int LoginCount() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> finished;
    };
    void ReapFinished();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool inited_ = false;
    int logins_ = 0;
    Settings settings_;
    std::shared_ptr<ILoginListener> listener_;
    std::vector<Worker> workers_;
};

}  // namespace engine
