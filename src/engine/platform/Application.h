#pragma once
// Application services: version, quit, opening an address in the system browser, keeping the
// screen awake, platform queries, and the focus/pause state of the application window.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

union SDL_Event;

namespace engine {

class Application {
public:
    // The version set by the build (the project version).
    static std::string Version();

    // Asks the frame loop to end; the loop then calls NotifyQuitting() once on its way out.
    static void Quit();
    static bool IsQuitRequested();
    // Handlers run once, in the order added, when the application quits.
    static int AddQuittingHandler(std::function<void()> handler);
    static void RemoveQuittingHandler(int id);
    static void NotifyQuitting();

    // Opens an http: or https: address with a host, or a file: address of one of the
    // application's own documents, in the system browser, started directly (no shell). Anything
    // else (other files, javascript:, data:, blanks or control characters) is refused and logged.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // The folder of the application's own documents (empty: no file: address is opened). A file:
    // address is opened only when it names a regular file inside it, links and ".." resolved.
    static void SetDocumentsFolder(std::filesystem::path folder);
    static std::filesystem::path DocumentsFolder();
    static bool IsOpenableDocument(std::string_view url);
    // The file: address of an absolute path, percent-encoded.
    static std::string FileUrl(const std::filesystem::path& file);
    // Replaces the browser launcher (tests); an empty function restores the system one.
    static void SetUrlLauncher(std::function<bool(const std::string&)> launcher);

    // Wakes a frame loop that sleeps waiting for events, from any thread: work was posted for
    // the next frame (a login answer). Does nothing before SDL's event system is up.
    static void WakeMainLoop();

    // Keeps the display from dimming and sleeping (applied now and when the video system starts).
    static void SetKeepScreenAwake(bool awake);
    static bool KeepScreenAwake();

    static bool IsMobilePlatform();
    static std::string PlatformName();
    static std::string DeviceModel();

    // Focus and pause. Paused means the window lost focus, is minimised or hidden, or the app is
    // in the background; listeners hear each change once (focus first, then pause).
    static void HandleEvent(const SDL_Event& event);
    static void SetFocused(bool focused);
    static void SetMinimized(bool minimized);
    static void SetInBackground(bool background);
    static bool IsFocused();
    static bool IsPaused();
    static int AddFocusListener(std::function<void(bool focused)> listener);
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemoveListener(int id);

    // Back to the start state: not quitting, focused, no handlers, system launcher (tests).
    static void Reset();
};

}  // namespace engine
