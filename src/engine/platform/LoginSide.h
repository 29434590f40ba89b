#pragma once
// The native side of the mobile login SDK, as the game reaches it: an object that is constructed,
// given a listener (SetupCallback), initialised (Init) and asked to log in (Login). It answers each
// Login exactly once through ILoginListener::OnResult, on a thread of its own; the game carries the
// answer over to its main thread.
//
// On Android this is the class com.mysdk.YSDKActivity with the listener com.mysdk.IYSDListener.
// Elsewhere DesktopLoginSide stands in: a local profile sign-in. After a set delay it signs in the
// profile kept in the data folder ("profile.json": an identifier made on the first sign-in, a
// name and a count of sign-ins) and answers whether that worked.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <string>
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
        // false: every login is refused (a player who cancels the sign-in).
        bool succeed = true;
        // Where the profile is kept; empty: no profile file, the outcome above is the answer.
        std::filesystem::path profileFolder;
        // Without a profileFolder: the saved-data folder in use when Login is asked (the store
        // opens on its first use, which may come after this side is made).
        bool profileInDataFolder = false;
        std::string profileName = "player";
    };
    static constexpr const char* kProfileFile = "profile.json";
    // Defaults, overridden by $JUICEJAR_LOGIN_DELAY_MS and $JUICEJAR_LOGIN_RESULT ("fail" or "ok");
    // the profile lives in the saved-data folder, named after $USER.
    static Settings SettingsFromEnvironment();
    // Signs the profile in folder in: reads it (a damaged one is kept aside as profile.json.bad
    // and a new one made), counts the sign-in and writes it back whole. False when the folder
    // cannot be written. Any thread; one sign-in at a time per side.
    static bool SignInProfile(const std::filesystem::path& folder, const std::string& name);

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
    std::mutex profileMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool inited_ = false;
    int logins_ = 0;
    Settings settings_;
    std::shared_ptr<ILoginListener> listener_;
    std::vector<Worker> workers_;
};

// The browser's side (no threads there): the same local profile sign-in, answered on the calling
// (main) thread at once; the game's answer queue carries it into the next frame. The profile
// lives in the saved-data folder, which the page keeps in the browser's storage.
class BrowserLoginSide final : public ILoginSide {
public:
    explicit BrowserLoginSide(std::filesystem::path profileFolder = {}, std::string profileName = "player");
    void SetupCallback(std::shared_ptr<ILoginListener> listener) override;
    void Init() override;
    // Before Init, or when the profile cannot be written, the answer is a failure.
    void Login() override;
    int LoginCount() const { return logins_; }

private:
    std::filesystem::path folder_;
    std::string name_;
    bool inited_ = false;
    int logins_ = 0;
    std::shared_ptr<ILoginListener> listener_;
};

}  // namespace engine
