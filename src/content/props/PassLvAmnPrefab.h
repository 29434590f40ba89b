#pragma once
// The celebration window UIPassLvAmn as a prefab ("Prefab/UI/UIPassLvAmn"): a full-screen layer
// with a ribbon banner, three stars and four particle bursts, and its animation "passLvAmn"
// (2.6 s) keyed with the bursts and the window's Close. Also the hook that gives the game scene's
// window manager this template.
#include "engine/ui/Canvas.h"

class UIManager;

namespace content {

constexpr const char* kPassLvAmnPrefab = "Prefab/UI/UIPassLvAmn";
// Keyed moments of the clip, in seconds.
constexpr float kPassLvAmnTop = 0.35f;
constexpr float kPassLvAmnBottom = 0.7f;
constexpr float kPassLvAmnRainbow = 1.1f;
constexpr float kPassLvAmnClose = 2.6f;

void RegisterPassLvAmnPrefab();

// Puts the celebration window's template on the scene's window manager; a scene without one
// gets a manager on a full-screen "UIRoot" layer over the canvas's other children. Returns it.
UIManager* AddPropWindows(engine::Canvas& canvas);

}  // namespace content
