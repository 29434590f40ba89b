/*
 * Carries the window's size, place and fullscreen flag from one run to the next as JSON text in
 * Prefs. At start the kept text is parsed and clamped, and WindowOptionsFor lays the command
 * line's choices over it to get the options the window opens with. Once the window exists,
 * RememberWindow tracks it through its events and saves the result from a quitting handler. That
 * handler has to run before Prefs is closed, which is the order main keeps.
 */
#include "app/juicejar/WindowState.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Sprite.h"

namespace app {
namespace {

// kMaxSide bounds positions too, in both directions: a kept x of 99999 comes back as 16384.
constexpr int kMinW = 180, kMinH = 320, kMaxSide = 16384;

// The accepted area is the display's own, moved 64 left and cut 32 short at the bottom. On a 1920
// x 1080 display at the origin, x from -64 to 1855 and y from 0 to 1047 pass.
bool OnSomeDisplay(int x, int y) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;  // nothing to check against yet
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        // The title bar's corner must be reachable to drag the window back.
        if (SDL_GetDisplayBounds(i, &r) == 0 && x >= r.x - 64 && x < r.x + r.w - 64 && y >= r.y && y < r.y + r.h - 32)
            return true;
    }
    return false;
}

// The game's icon: the apple of the fruit atlas, the first fruit a player sees.
void SetIcon(engine::Window& window) {
    auto sprite = engine::Sprite::Load(std::string(kIconArt[0]) + "/fruit_1");
    SDL_Surface* src = sprite && sprite->texture() ? sprite->texture()->surface() : nullptr;
    if (!src) {
        engine::Log::Warning("juicejar: no icon for the window");
        return;
    }
    // The surface is the whole atlas, so the blit has to be limited to the sprite's own rectangle.
    const engine::Rect r = sprite->rect();
    SDL_Rect from{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!icon) return;
    // Copies colour and alpha as they are; blending onto the empty surface would darken the
    // half-transparent edges.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect to{0, 0, 64, 64};
    if (SDL_BlitScaled(src, &from, icon.get(), &to) != 0) {
        engine::Log::Warning(std::string("juicejar: icon not made: ") + SDL_GetError());
        return;
    }
    // SDL makes its own copy of the icon, so the surface may be freed on return.
    SDL_SetWindowIcon(window.sdl(), icon.get());
}

}  // namespace

std::string WindowStateToJson(const WindowState& s) {
    nlohmann::json j{{"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}};
    // The position is written as a pair or not at all, and the reader likewise ignores a lone x or
    // y.
    if (s.x && s.y) {
        j["x"] = *s.x;
        j["y"] = *s.y;
    }
    return j.dump();
}

std::optional<WindowState> WindowStateFromJson(const std::string& text) {
    // The last argument turns exceptions off, so broken text gives a discarded value to test for.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Each contains comes before its [] because reading a missing key of a const object is
    // undefined. A size such as 540.0 is no integer and makes the whole state unreadable.
    if (j.is_discarded() || !j.is_object() || !j.contains("width") || !j.contains("height") ||
        !j["width"].is_number_integer() || !j["height"].is_number_integer()) {
        engine::Log::Warning("juicejar: the kept window state is unreadable; the window opens at its default size");
        return std::nullopt;
    }
    WindowState s;
    // A kept 100 x 100 opens as 180 x 320.
    s.width = std::clamp(j["width"].get<int>(), kMinW, kMaxSide);
    s.height = std::clamp(j["height"].get<int>(), kMinH, kMaxSide);
    if (j.contains("fullscreen") && j["fullscreen"].is_boolean()) s.fullscreen = j["fullscreen"].get<bool>();
    if (j.contains("x") && j.contains("y") && j["x"].is_number_integer() && j["y"].is_number_integer()) {
        s.x = std::clamp(j["x"].get<int>(), -kMaxSide, kMaxSide);
        s.y = std::clamp(j["y"].get<int>(), -kMaxSide, kMaxSide);
    }
    return s;
}

WindowState LoadWindowState() {
    // A first start gets the defaults here, without the warning that unreadable text logs.
    if (!engine::Prefs::HasKey(kWindowStateKey)) return {};
    return WindowStateFromJson(engine::Prefs::GetString(kWindowStateKey)).value_or(WindowState{});
}

void SaveWindowState(const WindowState& s) {
    engine::Prefs::SetString(kWindowStateKey, WindowStateToJson(s));
    engine::Prefs::Save();
}

engine::WindowOptions WindowOptionsFor(const WindowState& saved, std::optional<std::pair<int, int>> size,
                                       bool fullscreen) {
    engine::WindowOptions o;
    o.width = saved.width;
    o.height = saved.height;
    o.fullscreen = saved.fullscreen || fullscreen;
    if (saved.x && saved.y && OnSomeDisplay(*saved.x, *saved.y)) {
        o.x = saved.x;
        o.y = saved.y;
    }
    // A size from the command line also drops the kept position and a kept fullscreen, so the
    // asked size is what shows. Only fullscreen asked for in the same command line stays on.
    if (size) {
        o.width = size->first;
        o.height = size->second;
        o.x.reset();
        o.y.reset();
        if (!fullscreen) o.fullscreen = false;
    }
    return o;
}

void RememberWindow(engine::Window& window) {
    SetIcon(window);
    // The windowed size and place: a fullscreen window reports the screen's instead.
    auto state = std::make_shared<WindowState>();
    // The state is shared because both handlers outlive this function. The window is held by
    // reference, so it must still exist when the quitting handler runs.
    auto note = [state, &window] {
        state->fullscreen = window.fullscreen();
        const Uint32 flags = SDL_GetWindowFlags(window.sdl());
        // Only the flag is updated in these cases; size and place stay at their last windowed
        // values, ready for the next start.
        if (state->fullscreen || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
        state->width = window.width();
        state->height = window.height();
        int x = 0, y = 0;
        SDL_GetWindowPosition(window.sdl(), &x, &y);
        state->x = x;
        state->y = y;
    };
    note();
    // A window that starts in fullscreen has shown no windowed size yet, so the kept one is taken;
    // otherwise the defaults would be saved over it. Loading replaces the flag, so it is set
    // again.
    if (state->fullscreen) *state = LoadWindowState(), state->fullscreen = true;
    window.AddEventListener([note](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED))
            note();
    });
    engine::Application::AddQuittingHandler([state, note] {
        // A last reading picks up what changed without a size or move event.
        note();
        SaveWindowState(*state);
    });
}

}  // namespace app
