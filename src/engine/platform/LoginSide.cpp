/*
 * Counts and checks each desktop login on the caller's thread, then waits out the delay, signs in
 * the profile and reports to the listener on a worker thread. SetupCallback and Init must come
 * before Login for it to succeed. mutex_ guards the shared state and profileMutex_ the profile
 * file, so slow disk work does not hold up callers. Outcome, deadline, listener and folder are
 * fixed when Login is called; later changes affect later logins.
 */
#include "engine/platform/LoginSide.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace engine {

std::unique_ptr<ILoginSide> ILoginSide::Create() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserLoginSide>();
#endif
    return std::make_unique<DesktopLoginSide>(DesktopLoginSide::SettingsFromEnvironment());
}

DesktopLoginSide::Settings DesktopLoginSide::SettingsFromEnvironment() {
    Settings s;
    if (const char* delay = std::getenv("JUICEJAR_LOGIN_DELAY_MS"); delay && *delay) {
        char* end = nullptr;
        const long ms = std::strtol(delay, &end, 10);
        // The whole text has to be a number: "250" sets 250 ms, while "250ms" stops at the "m" and
        // leaves the 300 ms default.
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
    s.profileInDataFolder = true;
    if (const char* user = std::getenv("USER"); user && *user) s.profileName = user;
    return s;
}

namespace {

std::string NewProfileId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Sixteen random bytes become 32 hex digits, high half first: 167 gives "a" (167 >> 4 = 10),
    // then "7" (167 & 15).
    for (int i = 0; i < 16; ++i) {
        const unsigned b = byte(device);
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

}  // namespace

bool DesktopLoginSide::SignInProfile(const std::filesystem::path& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / kProfileFile;
    nlohmann::json profile;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, broken or empty text parses to a discarded value, which is no
        // object and so counts as damaged.
        profile = nlohmann::json::parse(text.str(), nullptr, false);
        const bool valid = profile.is_object() && profile.contains("id") && profile["id"].is_string() &&
                           !profile["id"].get<std::string>().empty();
        if (!valid) {
            // Kept for a person to look at; the player signs in with a fresh profile.
            fs::rename(file, fs::path(file).concat(".bad"), ec);
            Log::Warning("Login: " + file.string() + " is damaged; it is kept as " + kProfileFile +
                         ".bad and a new profile is made");
            profile = nlohmann::json::object();
        }
    } else {
        profile = nlohmann::json::object();
    }
    // True for a new or replaced profile; an existing one keeps its id and stored name, whatever
    // name is passed in.
    if (!profile.contains("id")) {
        profile["id"] = NewProfileId();
        profile["name"] = name;
        profile["signIns"] = 0;
    }
    const auto count = profile.value("signIns", 0);
    // The bound keeps the sum inside an int: 1999999999 becomes 2000000000, and the sign-in after
    // that starts again at 1.
    profile["signIns"] = (count >= 0 && count < 2000000000 ? count : 0) + 1;
    // Written beside and renamed over, so a crash never leaves half a profile.
    const fs::path temp = fs::path(file).concat(".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << profile.dump(2) << "\n";
        // Buffered output may fail only here, and a folder that could not be created above shows
        // up here too; the old profile is still untouched.
        if (!out.flush()) {
            Log::Warning("Login: cannot write " + temp.string());
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        Log::Warning("Login: cannot keep the profile in " + file.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

DesktopLoginSide::DesktopLoginSide() : DesktopLoginSide(Settings{}) {}
DesktopLoginSide::DesktopLoginSide(Settings settings) : settings_(settings) {}

DesktopLoginSide::~DesktopLoginSide() {
    std::vector<Worker> workers;
    {
        // The list is moved out under the lock and joined outside it: each worker takes mutex_
        // again before it ends, so joining with it held would deadlock.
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

// Needs mutex_ held. A worker sets its flag last, under the same mutex, so the join waits only for
// a thread already leaving.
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
    std::filesystem::path folder = settings_.profileFolder;
    // Still empty if the store has not been opened; then no profile is touched and the set outcome
    // is the answer.
    if (folder.empty() && settings_.profileInDataFolder) folder = Prefs::Folder();
    std::thread worker([this, listener = listener_, outcome, until, finished, folder = std::move(folder),
                        name = settings_.profileName] {
        bool stopping = false;
        {
            std::unique_lock wait(mutex_);
            // True when the side is being destroyed, false at the deadline; a spurious wake goes
            // on waiting. The lock ends with this block, so OnResult runs without it.
            stopping = wake_.wait_until(wait, until, [this] { return stopping_; });
        }
        bool answer = outcome;
        // A side shutting down answers at once and leaves the profile as it is.
        if (answer && !folder.empty() && !stopping) {
            // Overlapping logins would otherwise write the same .tmp file and could lose a count.
            std::lock_guard one(profileMutex_);
            answer = SignInProfile(folder, name);
        }
        listener->OnResult(answer);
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
