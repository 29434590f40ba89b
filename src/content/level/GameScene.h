#pragma once
// The game scene "UIGame": the camera, the board (Game with its three cups and the theme root),
// the pool manager with one pool per E_EasyPollType name, the game manager, and the HUD canvas
// with the three cup counters under uiCupRoot, the window manager with the HUD (which runs the
// levels) and the top effect root.
#include "engine/core/Scene.h"

namespace content {

constexpr const char* kGameScene = "UIGame";
// The dark plate behind each cup counter's number.
constexpr const char* kCounterPlateName = "plate";

// Registers every prefab the scene uses (board, themes, effects) and the scene itself.
void RegisterGameContent();
void BuildGameScene(engine::Scene& scene);

}  // namespace content
