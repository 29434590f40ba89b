#pragma once
// The game window's place between starts: its windowed size and position and whether it was
// fullscreen, kept in the saved data under "_window_state" as JSON. The command line's
// --window and --fullscreen win over what was kept.
#include <optional>
#include <string>

#include "engine/render/Window.h"

namespace app {

struct WindowState {
    int width = 540;
    int height = 960;
    std::optional<int> x, y;  // unset: centred
    bool fullscreen = false;
};

constexpr const char* kWindowStateKey = "_window_state";
// The atlas the window's icon is cut from (its first fruit) when the window opens.
inline constexpr const char* kIconArt[] = {"atlas/Fruits"};

std::string WindowStateToJson(const WindowState& s);
// Empty (and a log line) for text that is not a kept window state; sizes out of range are
// brought back into 180 x 320 .. 16384 x 16384.
std::optional<WindowState> WindowStateFromJson(const std::string& text);

// The saved state, else the default one.
WindowState LoadWindowState();
void SaveWindowState(const WindowState& s);

// What the window opens with: the saved state with the command line's choices over it. A saved
// position that lies on no display now is dropped (the window is centred instead).
engine::WindowOptions WindowOptionsFor(const WindowState& saved, std::optional<std::pair<int, int>> size,
                                       bool fullscreen);

// Keeps the window's state up to date from its events and saves it when the game quits; sets the
// game's icon on it.
void RememberWindow(engine::Window& window);

}  // namespace app
