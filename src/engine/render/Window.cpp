#include "engine/render/Window.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Product.h"
#include "engine/core/StartTimeline.h"

// Last: Xlib's macros (None, Bool, ...) would rename names in the headers above.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define JJ_WINDOW_X11 1
#endif

namespace engine {

bool Window::SoftwareRendering() {
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    return driver && SDL_strcasecmp(driver, "software") == 0;
}

namespace {

// A video start made ahead of the window (StartVideo): 1 started (the window takes over its
// reference), -1 failed (and said so), 0 none.
int videoAhead = 0;

bool InitVideo() {
    // SDL reads the class from its environment when video starts; a value already there (the
    // user's) stays.
    if (const std::string id = CurrentProduct().desktopId; !id.empty() && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
    }
    StartTimeline::Mark("setup");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: no video: ") + SDL_GetError());
        return false;
    }
    StartTimeline::Mark("video");
    return true;
}

}  // namespace

bool Window::StartVideo() {
    if (videoAhead == 0) videoAhead = InitVideo() ? 1 : -1;
    return videoAhead > 0;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
    const int ahead = std::exchange(videoAhead, 0);
    if (ahead < 0 || (ahead == 0 && !InitVideo())) return nullptr;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(o.width, 64), h = std::max(o.height, 64);
    const std::string title = o.title.empty() ? CurrentProduct().name : o.title;
    // Made for OpenGL from the start: SDL's GL renderer would otherwise destroy this window and
    // make another (a blank window first, the picture later in a second one). Without GL the
    // plain window takes the software renderer.
    const Uint32 gl = SoftwareRendering() ? 0 : SDL_WINDOW_OPENGL;
    // SDL would otherwise open a hidden GL window to decide whether to draw the window's surface
    // through GL, which loads the whole GL driver this path avoids.
    if (!gl) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The 2D renderer draws in order and never tests depth or stencil; SDL would otherwise ask
    // for a 16-bit depth buffer the size of the window.
    if (gl) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    }
    const int x = o.x && o.y ? *o.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = o.x && o.y ? *o.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    SDL_Window* win = SDL_CreateWindow(title.c_str(), x, y, w, h, flags | gl);
    if (!win && gl) win = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!win) {
        Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    StartTimeline::Mark("window");
    // Keeps the portrait board usable when the user drags the window small.
    SDL_SetWindowMinimumSize(win, 180, 320);
    auto window = std::unique_ptr<Window>(new Window());
    window->window_ = win;
    if (o.fullscreen && window->Unmanaged()) {
        // SDL's request went nowhere; back to the windowed size and place first, so that leaving
        // fullscreen later goes there.
        SDL_SetWindowFullscreen(win, 0);
        SDL_SetWindowSize(win, w, h);
        SDL_SetWindowPosition(win, x, y);
        window->SetFullscreen(true);
    }
    return window;
}

Window::~Window() {
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

float Window::pixelScale() const {
    int pw = 0, ph = 0;
    SDL_Renderer* r = SDL_GetRenderer(window_);
    if (r) SDL_GetRendererOutputSize(r, &pw, &ph);
    const int w = width();
    return (w > 0 && pw > 0) ? static_cast<float>(pw) / static_cast<float>(w) : 1.f;
}

bool Window::fullscreen() const {
    return coversScreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::Unmanaged() const {
#ifdef JJ_WINDOW_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    // An EWMH window manager (every one that knows fullscreen) names its check window here.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                      &after, &data);
    if (data) XFree(data);
    return rc != Success || items == 0;
#else
    return false;
#endif
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (coversScreen_ || (on && Unmanaged())) {
        if (on) {
            SDL_Rect screen{};
            if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0) {
                Log::Warning(std::string("Window: fullscreen switch failed: ") + SDL_GetError());
                return;
            }
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        coversScreen_ = on;
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: fullscreen switch failed: ") + SDL_GetError());
    }
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1)); }

bool Window::PumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) quit_ = true;
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE &&
            ev.window.windowID == SDL_GetWindowID(window_)) {
            quit_ = true;
        }
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
            const bool altEnter = ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT);
            if (ev.key.keysym.sym == SDLK_F11 || altEnter) ToggleFullscreen();
        }
        // A snapshot: a listener may add or remove listeners.
        const auto listeners = listeners_;
        for (const auto& [id, fn] : listeners) fn(ev);
    }
    return !quit_;
}

int Window::AddEventListener(Listener listener) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Window::RemoveEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& p) { return p.first == id; }),
                     listeners_.end());
}

}  // namespace engine
