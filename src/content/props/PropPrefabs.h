#pragma once
// The templates of the props, registered as prefabs where the game scene's pools take their
// board templates ("Prefab/Board/<pool name>"): the three board bombs (sprite, round body, tap
// component, blast areas per kind), the flying circle bomb (a UI image) and the knife with its
// trail. Also the circle bomb's blast for a HUD button and stand-in prop buttons for a scene that
// has no HUD yet.
//
// Board pieces draw with the Board atlas when it is built and as tinted plain quads otherwise.
#include <array>
#include <string>

#include "data/E_PropType.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class BombItem;

namespace content {

// The knife draws over the fruits and bombs, under the effects (150-210).
constexpr int kKnifeOrder = 120;

// The pool kinds whose templates are registered here, in E_EasyPollType's order.
constexpr std::array<const char*, 5> kPropPrefabs = {"PropKnifeActItem", "PropItemBombLine", "PropItemBombList",
                                                     "PropItemBombCross", "PropItemBombCircle"};
// Where the template of a kPropPrefabs kind is registered.
std::string PropPrefabPath(const std::string& poolName);

// The blast of the HUD's circle bomb: one circle of this radius around the aimed point.
constexpr float kCircleBombRadius = 2.4f;

// Registers the templates (replacing any registered there before) and the celebration window's;
// the game scene calls it before it builds its pools.
void RegisterPropPrefabs();

// Makes `bomb` the circle bomb of a HUD button: no rectangles, one circle.
void SetupCircleBomb(BombItem& bomb);

// A prop button as the HUD carries them (named "btnPosition", "btnBomb", "btnRainbow",
// "btnKnife"): a UI rectangle with the prop's component, its dead mark driven by the effect's
// busy event. For scenes and tests without the HUD; it registers nothing.
engine::GameObject* BuildPropButton(E_PropType propType, engine::Transform* parent, engine::Vector2 position);

}  // namespace content
