#pragma once
// The game's window: portrait 9:16 by default, resizable, high-DPI aware, with a fullscreen
// toggle (F11 or Alt+Enter). Events are pumped once a frame; listeners (input, UI) see each.
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
    std::string title;  // empty: the product's name (engine/core/Product.h)
    int width = 540;  // in points; the drawable may have more pixels on high-DPI screens
    int height = 960;
    std::optional<int> x, y;  // screen position of the top-left corner; unset: centred
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool vsync = true;
};

class Window {
public:
    // Whether SDL's own software renderer was asked for (SDL_RENDER_DRIVER=software). Such a
    // window is made without GL: loading a GL driver the renderer never uses would cost its memory
    // and start-up time for nothing.
    static bool SoftwareRendering();
    // Starts SDL's video ahead of Open, which then uses this start; false (and a log line) when
    // there is no video. Without a session bus SDL's video start forks a D-Bus launcher, and a
    // fork while other threads allocate deadlocks the child under the address sanitizer, so a
    // program that starts worker threads before its window calls this first.
    static bool StartVideo();
    // nullptr and a log line when no window can be opened (no display).
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // Size in points (what the OS calls the window size).
    int width() const;
    int height() const;
    // Drawable pixels per point (2 on a typical high-DPI screen).
    float pixelScale() const;

    bool fullscreen() const;
    // Fullscreen is the window manager's to do. Without one (a bare X server: a kiosk, a test
    // display) nobody would act on SDL's request while SDL takes the window for screen-sized, so
    // the picture would be laid out for a size the window does not have; there the window covers
    // the screen by itself (borderless, at the display's bounds) and goes back to its old place.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    void SetSize(int width, int height);

    // Polls every pending event: handles the window's own (fullscreen keys, close), then hands
    // each to the listeners. Returns false once the user asked to quit.
    bool PumpEvents();
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    using Listener = std::function<void(const SDL_Event&)>;
    int AddEventListener(Listener listener);
    void RemoveEventListener(int id);

private:
    Window() = default;
    // No window manager on this display: fullscreen is done by hand (see SetFullscreen).
    bool Unmanaged() const;
    SDL_Window* window_ = nullptr;
    bool coversScreen_ = false;  // fullscreen done by hand
    SDL_Rect windowed_{};        // where the window was before it covered the screen
    bool quit_ = false;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
