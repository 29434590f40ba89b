#pragma once
// The level's calls into the audio manager and the effect controller, which join the build with
// the effects work. Each function stands for the call named beside it; call sites switch to the
// real managers and this file goes away when they arrive.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace LevelFx {

// AudioManager::Play(name, volume, onlyOnceStay). Silent for now; observers see each request.
void PlaySound(std::string_view name, float volume = 1.f, bool onlyOnceStay = false);
// AudioManager::StopSE().
void StopSE();
// EffectCtrl::PlayWithColorAndAutoRecycle: an object of the pool `particleName` under trsParent
// at pos, its particles started, back in the pool after leftTime seconds.
void PlayWithColorAndAutoRecycle(engine::Transform* trsParent, const std::string& particleName, engine::Vector3 pos,
                                 float leftTime, engine::Color c);

// Observers (tests) of the requests above.
inline std::function<void(std::string_view name, bool onlyOnceStay)> onSound;
inline std::function<void(const std::string& particleName, engine::Vector3 pos, engine::Color c)> onEffect;

}  // namespace LevelFx
