#include "engine/platform/LoginSide.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<ILoginSide> ILoginSide::Create() {
    return std::make_unique<DesktopLoginSide>(DesktopLoginSide::SettingsFromEnvironment());
}

DesktopLoginSide::Settings DesktopLoginSide::SettingsFromEnvironment() {
    Settings s;
    if (const char* delay = std::getenv("JUICEJAR_LOGIN_DELAY_MS"); delay && *delay) {
        char* end = nullptr;
        const long ms = std::strtol(delay, &end, 10);
        if (*end == '\0' && ms >= 0 && ms <= 600000) {
            s.delay = std::chrono::milliseconds(ms);
        } else {
            Log::Warning(std::string("Login: ignored JUICEJAR_LOGIN_DELAY_MS=") + delay + " (milliseconds, 0 to 600000)");
        }
    }
    if (const char* result = std::getenv("JUICEJAR_LOGIN_RESULT"); result && *result) {
        const std::string r = result;
        if (r == "fail" || r == "ok") {
            s.succeed = r == "ok";
        } else {
            Log::Warning("Login: ignored JUICEJAR_LOGIN_RESULT=" + r + " (ok or fail)");
        }
    }
    return s;
}

DesktopLoginSide::DesktopLoginSide() : DesktopLoginSide(Settings{}) {}
DesktopLoginSide::DesktopLoginSide(Settings settings) : settings_(settings) {}

DesktopLoginSide::~DesktopLoginSide() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (Worker& w : workers) w.thread.join();
}

void DesktopLoginSide::SetupCallback(std::shared_ptr<ILoginListener> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void DesktopLoginSide::Init() {
    std::lock_guard lock(mutex_);
    inited_ = true;
}

void DesktopLoginSide::ReapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void DesktopLoginSide::Login() {
    std::lock_guard lock(mutex_);
    ReapFinished();
    ++logins_;
    if (!listener_) {
        Log::Warning("Login: no listener set up; the login cannot be answered");
        return;
    }
    bool outcome = settings_.succeed;
    if (!inited_) {
        Log::Warning("Login: asked before Init; answering failure");
        outcome = false;
    }
    auto finished = std::make_shared<bool>(false);
    const auto until = std::chrono::steady_clock::now() + settings_.delay;
    std::thread worker([this, listener = listener_, outcome, until, finished] {
        {
            std::unique_lock wait(mutex_);
            wake_.wait_until(wait, until, [this] { return stopping_; });
        }
        listener->OnResult(outcome);
        std::lock_guard done(mutex_);
        *finished = true;
    });
    workers_.push_back({std::move(worker), std::move(finished)});
}

void DesktopLoginSide::SetSettings(Settings settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

DesktopLoginSide::Settings DesktopLoginSide::GetSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

int DesktopLoginSide::LoginCount() const {
    std::lock_guard lock(mutex_);
    return logins_;
}

}  // namespace engine
