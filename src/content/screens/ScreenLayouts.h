#pragma once
// The game scene's screens, laid out for a 9:16 portrait canvas of 1080 x 1920 reference
// pixels: the window manager holding the HUD (settings button, score bar with three stars, four
// prop buttons with their counts) and the templates of the task tip popup, the level passed
// popup, the settings window, the health tip for minors and the pause overlay. The HUD's top bar
// is pinned to the canvas's top edge and the prop bar to its bottom edge, so on screens taller
// than 9:16 they move out to the screen's edges, clear of the cups and the jar.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace content {

constexpr const char* kTaskTipPopUpPrefab = "Prefab/UI/UITaskTipPopUp";
constexpr const char* kPassLvPopUpPrefab = "Prefab/UI/UIPassLvPopUp";
constexpr const char* kUserSettingPrefab = "Prefab/UI/UIUserSetting";
constexpr const char* kHealthTipPrefab = "Prefab/UI/UITapTapHealthTip";
constexpr const char* kPausePopUpPrefab = "Prefab/UI/UIPausePopUp";
constexpr const char* kLevelListPrefab = "Prefab/UI/UILevelList";

// Registers the popup templates; safe to call again.
void RegisterScreenPrefabs();

// Builds "Windows" (the window manager, stretched over the canvas) with the HUD "UIGameHud"
// under it, placed between the cup counters and the top effect root. The HUD is woken with
// every field set, so it registers the anchors, starts the services and (on its Start) the
// first level.
engine::GameObject* BuildScreens(engine::Canvas* canvas, engine::Camera* camera, engine::GameObject* cupCounters,
                                 engine::GameObject* effectTopRoot);

}  // namespace content
