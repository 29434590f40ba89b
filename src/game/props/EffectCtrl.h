#pragma once
// Pooled particle effects played at a point and put back by themselves: by their particle time,
// or after a given time tinted with a fruit's colour (the fruit burst).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "services/Singleton.h"

class EffectCtrl : public VellUtils::Singleton<EffectCtrl> {
public:
    // Each takes an object of pool particleName from the scene pools, puts it under trsParent at
    // the world point pos, starts it and returns it to that pool later; nullptr when the pool
    // gives none. Taking an object again cancels its earlier pending return.

    // Returned after the particle time of its particle system.
    engine::GameObject* PlayAndAutoRecycle(engine::Transform* trsParent, const std::string& particleName,
                                           const engine::Vector3& pos);
    // Returned after leftTime; every system's colour over lifetime turned on and tinted with c:
    // "Ring" and "Glow" entirely, the others on every second colour key.
    engine::GameObject* PlayWithColorAndAutoRecycle(engine::Transform* trsParent, const std::string& particleName,
                                                    const engine::Vector3& pos, float leftTime, const engine::Color& c);
    // Returned after leftTime; every system but "Glow" starts in the constant colour c.
    engine::GameObject* PlayWithColorAndAutoRecycleBase1(engine::Transform* trsParent, const std::string& particleName,
                                                         const engine::Vector3& pos, float leftTime,
                                                         const engine::Color& c);
    // The particle time of psTarget's hierarchy; 0 for none.
    float CalculatePSTime(const engine::ParticleSystem* psTarget) const;

    // The tints above, on every active particle system of go and its children.
    static void TintColorOverLifetime(engine::GameObject* go, const engine::Color& c);
    static void TintStartColor(engine::GameObject* go, const engine::Color& c);

private:
    friend class VellUtils::Singleton<EffectCtrl>;
    EffectCtrl() = default;
    engine::GameObject* TakeAndPlace(engine::Transform* trsParent, const std::string& particleName,
                                     const engine::Vector3& pos);
    void RecycleAfter(engine::GameObject* go, const std::string& particleName, float seconds);
};
