#pragma once
// The templates of the props and the celebration window, registered as prefabs under
// "Prefab/Prop/<pool name>": the three board bombs (sprite, round body, tap component, blast
// areas per kind), the flying circle bomb (a UI image), the knife with its trail; plus fragile
// ice for the themes and stand-in prop buttons for a scene that has no HUD yet.
//
// Board pieces draw with the Board atlas when it is built and as tinted plain quads otherwise.
#include <array>
#include <string>

#include "data/E_PropType.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class BombItem;

namespace content {

// Sorting orders: bombs just over the fruits, the knife over both (effects draw at 150-210).
constexpr int kBombOrder = 20;
constexpr int kKnifeOrder = 120;
constexpr int kIceOrder = 5;

// The pool kinds whose templates are registered here, in E_EasyPollType's order.
constexpr std::array<const char*, 5> kPropPrefabs = {"PropKnifeActItem", "PropItemBombLine", "PropItemBombList",
                                                     "PropItemBombCross", "PropItemBombCircle"};
constexpr const char* kPropPrefabRoot = "Prefab/Prop/";

// The blast of the HUD's circle bomb: one circle of this radius around the aimed point.
constexpr float kCircleBombRadius = 2.4f;

// Registers the templates; safe to call again (the builders are replaced).
void RegisterPropPrefabs();

// Adds one pool per kPropPrefabs entry under the scene's pool manager object (which must still
// be inactive, so the pools start with their templates inside), each holding a live copy of its
// template. Registers the templates first.
void BuildPropPools(engine::GameObject& poolManager, int initCacheSize = 4);

// A fragile ice block under a theme's barrier container: `hits` hits break it (2 to 9), and it
// shrinks a step from full size towards `minScale` at every second hit. An odd number of hits
// starts whole; an even one starts cracked.
engine::GameObject* BuildFragileIce(engine::Transform* barrierContainer, engine::Vector3 localPosition,
                                    float angleDegrees = 0, int hits = 5, float minScale = 0.6f);

// Makes `bomb` the circle bomb of a HUD button: no rectangles, one circle.
void SetupCircleBomb(BombItem& bomb);

// A prop button as the HUD carries them (named "btnPosition", "btnBomb", "btnRainbow",
// "btnKnife"): a UI rectangle with the prop's component, its dead mark driven by the effect's
// busy event. For scenes and tests without the HUD; it registers nothing.
engine::GameObject* BuildPropButton(E_PropType propType, engine::Transform* parent, engine::Vector2 position);

}  // namespace content
