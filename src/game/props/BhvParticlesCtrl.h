#pragma once
// Managed, possibly looping particles: chainable setters over the particle system on the same
// object, and stop handling that puts the object away (after an optional shrink) into the effect
// manager's pool of its name or the pool among its ancestors.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"

class BhvParticlesCtrl : public engine::Component {
public:
    BhvParticlesCtrl() = default;
    BhvParticlesCtrl(const BhvParticlesCtrl& other)
        : Component(other),
          recycle(other.recycle),
          FadeAnimation(other.FadeAnimation),
          fadeTime(other.fadeTime),
          fromEffectManager(other.fromEffectManager) {}
    JJ_COPYABLE(BhvParticlesCtrl)

    bool recycle = true;          // put the object away when the particles stop
    bool FadeAnimation = false;   // shrink to nothing first
    float fadeTime = 0.5f;        // seconds of the shrink
    bool fromEffectManager = false;
    engine::Ref<engine::ParticleSystem> particle;  // cached by the setters

    BhvParticlesCtrl* SetLoop(bool state);
    BhvParticlesCtrl* Reset();
    BhvParticlesCtrl* SetAutoRecycle(bool autoRecycle);
    // Not 0: the stop handling runs after lifetime seconds whatever the system does; 0: at its stop.
    BhvParticlesCtrl* SetLifeTime(float lifetime);
    BhvParticlesCtrl* SetTransform(const engine::Vector3& localScale, const engine::Vector3& position);
    BhvParticlesCtrl* SetTransform(const engine::Vector3& localScale, const engine::Vector3& position,
                                   const engine::Vector3& angle);
    BhvParticlesCtrl* Stop();

    // What happens when the particles have stopped (also reached by the system's stop report).
    void OnParticlesStopped();
    void Recycle();

    void Awake() override;
    void OnDisable() override;

private:
    engine::ParticleSystem* Cache();
    engine::Routine LifeTimeSequence(float lifetime);
    engine::Routine FadeSequence();
    engine::RoutineId lifeRoutine_ = 0;
    bool fading_ = false;
};
