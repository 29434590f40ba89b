#pragma once
// The board's templates, registered as prefabs: the fruit, the three board bombs, the thrown
// circle bomb (a UI object), the knife sweep, the plain juice splash, the ice barrier and the
// flying coin and money tags. The game scene's pools copy them; the themes use the ice barrier.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace content {

// Drawing order in the world: background, jar, barriers, fruits and props, cups (effects sit
// above these, see EffectPrefabs.h).
constexpr int kBackgroundOrder = -100;
constexpr int kJarOrder = 0;
constexpr int kBarrierOrder = 5;
constexpr int kFruitOrder = 10;
constexpr int kPropOrder = 12;
constexpr int kCupOrder = 20;

constexpr const char* kFruitPrefab = "Prefab/FruitItem";
// "Prefab/Board/<pool name>" for every other board pool.
std::string BoardPrefabPath(const std::string& poolName);

// A fruit is 1.1 units across: its touch distance is its diameter plus 0.1.
constexpr float kFruitDiameter = 1.1f;

void RegisterBoardPrefabs();

// A fragile ice slab (2.2 x 1.1 units at scale 1) with its break particle, as a child of parent.
engine::GameObject* MakeIceBarrier(engine::Transform* parent, engine::Vector3 at, float angle);

}  // namespace content
