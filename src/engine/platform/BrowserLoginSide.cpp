#include "engine/core/Log.h"
#include "engine/platform/LoginSide.h"
#include "engine/platform/Prefs.h"

namespace engine {

BrowserLoginSide::BrowserLoginSide(std::filesystem::path profileFolder, std::string profileName)
    : folder_(std::move(profileFolder)), name_(std::move(profileName)) {}

void BrowserLoginSide::SetupCallback(std::shared_ptr<ILoginListener> listener) { listener_ = std::move(listener); }

void BrowserLoginSide::Init() { inited_ = true; }

void BrowserLoginSide::Login() {
    ++logins_;
    if (!listener_) {
        Log::Warning("Login: no listener set up; the login cannot be answered");
        return;
    }
    if (!inited_) {
        Log::Warning("Login: asked before Init; answering failure");
        listener_->OnResult(false);
        return;
    }
    // The store opens on its first use, which may come after this side is made.
    std::filesystem::path folder = folder_.empty() ? Prefs::Folder() : folder_;
    if (folder.empty()) folder = Prefs::DefaultFolder();
    const bool signedIn = !folder.empty() && DesktopLoginSide::SignInProfile(folder, name_);
    if (!signedIn) Log::Warning("Login: the profile cannot be kept in " + folder.string());
    // Held by a copy: the answer may set up another listener.
    const auto listener = listener_;
    listener->OnResult(signedIn);
}

}  // namespace engine
