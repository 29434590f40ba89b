/*
 * Holds the process-wide state of the application window and acts on it: quitting, focus and
 * pause, opening addresses in a browser, and keeping the screen awake. SDL events enter through
 * HandleEvent, which turns window and background changes into calls to Update; Update stores the
 * new flags and then tells the listeners. An address has to pass IsOpenableUrl or
 * IsOpenableDocument before OpenURL hands it to a launcher. The shared state has no lock, so its
 * users belong on one thread; WakeMainLoop does not touch it and may be called from others.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <spawn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

#ifndef JJ_VERSION
#error "JJ_VERSION must be defined by the build"
#endif

// Passed to posix_spawnp, so that the opener inherits this process's environment.
extern char** environ;

namespace engine {
namespace {

// A callback with the id its owner uses to remove it; function objects cannot be compared, so the
// id stands for them.
template <class F>
struct Listener {
    int id;
    F fn;
};

// The three window flags are kept apart because they change independently, and the pause state is
// derived from them on demand, so it cannot disagree with them.
struct State {
    bool quitRequested = false;
    bool quittingDone = false;
    bool focused = true;
    bool minimized = false;
    bool background = false;
    bool keepAwake = false;
    // One counter serves all three lists, so an id names a single listener whichever list holds
    // it. It starts at 1, which leaves 0 free for callers to mean "none".
    int nextId = 1;
    std::vector<Listener<std::function<void()>>> quitting;
    std::vector<Listener<std::function<void(bool)>>> focus;
    std::vector<Listener<std::function<void(bool)>>> pause;
    std::function<bool(const std::string&)> launcher;
    std::filesystem::path documents;
    bool Paused() const { return !focused || minimized || background; }
};

// Never destroyed: singletons that go at exit (after static objects) still remove their handlers.
State& S() {
    static State* state = new State;
    return *state;
}

// Log lines show the address with anything unprintable masked, so it cannot forge log output.
std::string Printable(std::string_view text) {
    // Cut first, so that a very long address cannot fill the log.
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        // Through unsigned char, since a plain char may be negative and bytes from 0x80 up (UTF-8
        // text) would then count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

#ifdef __EMSCRIPTEN__
// The page's screen wake lock, held while asked for and the tab is visible (a browser drops it
// when the tab is hidden, so it is asked for again when the tab comes back).
EM_JS(void, jj_keep_awake, (int awake), {
    Module.jjAwake = !!awake;
    const apply = function() {
        if (!navigator.wakeLock) return;
        // jjWakeLock holds the promise, not the lock, so it is already set while the browser is
        // still deciding and a second call does not ask again.
        if (Module.jjAwake && document.visibilityState === "visible" && !Module.jjWakeLock) {
            Module.jjWakeLock = navigator.wakeLock.request("screen").then(function(lock) {
                lock.addEventListener("release", function() { Module.jjWakeLock = null; });
                if (!Module.jjAwake) lock.release();
                return lock;
            }, function(error) {
                // Cleared after a refusal, so that the next call or the next return to the tab can
                // ask again.
                Module.jjWakeLock = null;
                Module.jjWakeLockError = String(error);
            });
        } else if (!Module.jjAwake && Module.jjWakeLock) {
            Module.jjWakeLock.then(function(lock) { if (lock) lock.release(); });
            Module.jjWakeLock = null;
        }
    };
    if (!Module.jjAwakeListening) {
        // This function runs on every change of the setting, but one listener is enough: it reads
        // the current wish from Module. Without the flag listeners would pile up.
        Module.jjAwakeListening = true;
        document.addEventListener("visibilitychange", apply);
    }
    apply();
});

// A new tab, which gets no handle back on the game's page.
EM_JS(int, jj_open_tab, (const char* url), {
    const tab = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return tab === null ? 0 : 1;
});
#endif

bool LaunchBrowser(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    // The page serves the documents folder as "docs/" beside itself; anything else is http(s).
    std::string address = url;
    if (url.rfind("file:", 0) == 0) {
        std::error_code ec;
        const std::filesystem::path root = std::filesystem::canonical(S().documents, ec);
        const std::string prefix = Application::FileUrl(root) + "/";
        if (ec || url.compare(0, prefix.size(), prefix) != 0) return false;
        address = "docs/" + url.substr(prefix.size());
    }
    // A browser that blocks pop-ups opens nothing and says so in its own bar; the game goes on.
    if (jj_open_tab(address.c_str()) == 0) Log::Warning("Application: the browser did not open a tab for " + address);
    return true;
#elif defined(__linux__) && !defined(__ANDROID__)
    // xdg-open started directly with the address as its one argument: no shell sees it.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno, hence strerror(err) below. Success
    // means that the opener started, not that a page was shown.
    const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (err != 0) {
        Log::Warning(std::string("Application: cannot start xdg-open: ") + std::strerror(err));
        return false;
    }
    // Reap it without holding up the caller; some openers wait for the browser.
    std::thread([pid] {
        // Without a wait the ended child would stay behind as a zombie process. The thread owns a
        // copy of pid and touches no shared state, so it can outlive this call.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#else
    return SDL_OpenURL(url.c_str()) == 0;
#endif
}

template <class Vec, class... Args>
void Notify(const Vec& listeners, Args... args) {
    // A snapshot, so a listener may add or remove listeners.
    const auto copy = listeners;
    // Because of the snapshot, a listener removed during the round is still called in it, and one
    // added is first called in the next round.
    for (const auto& l : copy) l.fn(args...);
}

// Takes all three flags and stores them before notifying anyone, so a listener that asks IsFocused
// or IsPaused sees the new state. Losing focus while minimised tells the focus listeners, but not
// the pause listeners, since the pause state was true before and stays true.
void Update(bool focused, bool minimized, bool background) {
    State& s = S();
    const bool wasPaused = s.Paused();
    const bool focusChanged = focused != s.focused;
    s.focused = focused;
    s.minimized = minimized;
    s.background = background;
    if (focusChanged) Notify(s.focus, focused);
    if (s.Paused() != wasPaused) Notify(s.pause, s.Paused());
}

template <class Vec>
bool RemoveFrom(Vec& v, int id) {
    // remove_if keeps the order of those that stay, on which the order of the calls depends. An
    // unknown id changes nothing and gives false.
    const auto it = std::remove_if(v.begin(), v.end(), [id](const auto& l) { return l.id == id; });
    const bool found = it != v.end();
    v.erase(it, v.end());
    return found;
}

}  // namespace

std::string Application::Version() { return JJ_VERSION; }

void Application::Quit() {
    // Only the first request is logged; repeated ones leave the flag as it is.
    if (!S().quitRequested) Log::Info("Application: quit requested");
    S().quitRequested = true;
}

bool Application::IsQuitRequested() { return S().quitRequested; }

int Application::AddQuittingHandler(std::function<void()> handler) {
    const int id = S().nextId++;
    S().quitting.push_back({id, std::move(handler)});
    return id;
}

void Application::RemoveQuittingHandler(int id) { RemoveFrom(S().quitting, id); }

void Application::NotifyQuitting() {
    State& s = S();
    if (s.quittingDone) return;
    // Set before the handlers run, so a handler that calls NotifyQuitting again does not start a
    // second round.
    s.quittingDone = true;
    Notify(s.quitting);
}

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 4096) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Also refuses the blank (0x20), not just control characters; bytes from 0x80 up pass.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    // The authority ends at the first '/', '?' or '#'. Without one, find_first_of gives npos and
    // substr takes everything to the end.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    const std::string_view host = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    return !host.empty() && host.front() != ':';
}

void Application::SetDocumentsFolder(std::filesystem::path folder) { S().documents = std::move(folder); }

std::filesystem::path Application::DocumentsFolder() { return S().documents; }

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file: address ("file:///p" or "file://localhost/p"), percent-decoded; empty when
// the address is not of that form.
std::string FilePathOf(std::string_view url) {
    if (url.size() < 8 || url.size() > 4096) return {};
    std::string scheme(url.substr(0, 5));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "file:" || url.substr(5, 2) != "//") return {};
    std::string_view rest = url.substr(7);
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return {};
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const auto u = static_cast<unsigned char>(rest[i]);
        // Checks the characters as written: a blank has to come as "%20", and a query or fragment
        // is refused instead of being cut off.
        if (u <= 0x20 || u == 0x7f || rest[i] == '?' || rest[i] == '#' || rest[i] == '\\') return {};
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size()) return {};
        const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
        if (hi < 0 || lo < 0) return {};
        // "%20" gives 2 * 16 + 0 = 32, a blank. The check below repeats the control character
        // test, because "%0A" would otherwise bring in a line break that the raw test cannot see.
        const char c = static_cast<char>(hi * 16 + lo);
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
        path += c;
        i += 2;
    }
    return path;
}

}  // namespace

bool Application::IsOpenableDocument(std::string_view url) {
    namespace fs = std::filesystem;
    const fs::path& folder = S().documents;
    if (folder.empty()) return false;
    const std::string path = FilePathOf(url);
    if (path.empty()) return false;
    std::error_code ec;
    // canonical fails for a path that does not exist, so a missing folder or file ends in a
    // refusal. Resolving happens after percent-decoding, so an encoded ".." is resolved too.
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return false;
    const fs::path file = fs::canonical(fs::path(path), ec);
    if (ec || !fs::is_regular_file(file, ec)) return false;
    // Inside the folder: the resolved root is a prefix of the resolved file, component by component.
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        // Comparing whole components keeps "/docs2/a" out of "/docs", which a comparison of plain
        // text would let in.
        if (f == file.end() || *r != *f) return false;
    }
    return f != file.end();
}

std::string Application::FileUrl(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : file.generic_string()) {
        const auto u = static_cast<unsigned char>(c);
        // Everything else is encoded byte by byte, '%' included, so that FilePathOf gets the same
        // name back: "a b%" becomes "a%20b%25".
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

bool Application::OpenURL(std::string_view url) {
    // Checked before a launcher is chosen, so a replaced launcher also receives accepted addresses
    // only.
    if (!IsOpenableUrl(url) && !IsOpenableDocument(url)) {
        Log::Warning("Application: refused to open address \"" + Printable(url) +
                     "\" (only http:, https: and the application's own documents are opened)");
        return false;
    }
    const std::string address(url);
    Log::Info("Application: opening " + address);
    const auto& launcher = S().launcher;
    return launcher ? launcher(address) : LaunchBrowser(address);
}

void Application::SetUrlLauncher(std::function<bool(const std::string&)> launcher) {
    S().launcher = std::move(launcher);
}

void Application::WakeMainLoop() {
    // SDL_WasInit gives the mask of running subsystems, so 0 means there is no event queue to push
    // to.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);  // thread-safe; nobody handles the event, it only ends the wait
}

void Application::SetKeepScreenAwake(bool awake) {
    // Records the wish, which KeepScreenAwake reports whether or not the platform could fulfil it.
    S().keepAwake = awake;
    // The hint covers a video system started later; the calls cover the running one.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
#ifdef __EMSCRIPTEN__
    jj_keep_awake(awake ? 1 : 0);
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (awake) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

bool Application::KeepScreenAwake() { return S().keepAwake; }

bool Application::IsMobilePlatform() {
    const std::string platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

std::string Application::PlatformName() { return SDL_GetPlatform(); }

std::string Application::DeviceModel() {
    std::string model;
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    // Where the file does not exist the read fails and model stays empty, which leads on to the
    // uname answer, such as "Linux x86_64".
    std::getline(in, model);
    while (!model.empty() && std::isspace(static_cast<unsigned char>(model.back()))) model.pop_back();
    if (!model.empty()) return model;
    utsname names{};
    if (uname(&names) == 0) return std::string(names.sysname) + " " + names.machine;
    return PlatformName();
}

void Application::HandleEvent(const SDL_Event& event) {
    // The flags an event does not concern are passed on as they stand; Update takes them by value,
    // so they are copied before it writes to the same state.
    const State& s = S();
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: Update(true, s.minimized, s.background); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Update(false, s.minimized, s.background); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: Update(s.focused, true, s.background); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: Update(s.focused, false, s.background); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        // Both events of a pair set the same value, so whichever comes second finds nothing
        // changed and notifies nobody.
        case SDL_APP_DIDENTERBACKGROUND: Update(s.focused, s.minimized, true); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: Update(s.focused, s.minimized, false); break;
        case SDL_QUIT: Quit(); break;
        default: break;
    }
}

void Application::SetFocused(bool focused) { Update(focused, S().minimized, S().background); }
void Application::SetMinimized(bool minimized) { Update(S().focused, minimized, S().background); }
void Application::SetInBackground(bool background) { Update(S().focused, S().minimized, background); }
bool Application::IsFocused() { return S().focused; }
bool Application::IsPaused() { return S().Paused(); }

int Application::AddFocusListener(std::function<void(bool)> listener) {
    const int id = S().nextId++;
    S().focus.push_back({id, std::move(listener)});
    return id;
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
    const int id = S().nextId++;
    S().pause.push_back({id, std::move(listener)});
    return id;
}

void Application::RemoveListener(int id) {
    // The pause list is searched only when the focus list did not have the id. Quitting handlers
    // are not reached from here and need RemoveQuittingHandler.
    if (!RemoveFrom(S().focus, id)) RemoveFrom(S().pause, id);
}

void Application::Reset() {
    const bool awake = S().keepAwake;
    // Assigned in place, so references to the state stay valid. The documents folder is emptied as
    // well, and ids start again at 1, so an id from before must not be used afterwards.
    S() = State{};
    // Kept because the SDL hint and screen saver setting are not undone here; the flag has to go
    // on matching them.
    S().keepAwake = awake;
}

}  // namespace engine
