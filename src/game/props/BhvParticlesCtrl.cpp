/*
 * Configures a particle system and decides when and where its object is put away. Two paths lead
 * to OnParticlesStopped: the system's own stop report, enabled by the Callback stop action, and
 * the timer of SetLifeTime. From there the object goes to Recycle, directly or through
 * FadeSequence. The fading_ flag and the lifeRoutine_ id keep these paths from overlapping, and
 * OnDisable clears both.
 */
#include "game/props/BhvParticlesCtrl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/props/EffectManager.h"
#include "services/pool/BhvEasyPool.h"

using namespace engine;

void BhvParticlesCtrl::Awake() {
    RegisterHandler("OnParticleSystemStopped", std::function<void()>([this] { OnParticlesStopped(); }));
}

void BhvParticlesCtrl::OnDisable() {
    // Hidden objects lose their routines; a later show starts without a half-done shrink.
    fading_ = false;
    lifeRoutine_ = 0;
}

ParticleSystem* BhvParticlesCtrl::Cache() {
    if (!particle && gameObject()) particle = gameObject()->GetComponent<ParticleSystem>();
    return particle.Get();
}

BhvParticlesCtrl* BhvParticlesCtrl::SetLoop(bool state) {
    if (ParticleSystem* ps = Cache()) {
        ps->main.loop = state;
        // Without looping the system ends by itself, and Callback makes that end reach
        // OnParticlesStopped. Turning the loop on leaves the stop action as it was.
        if (!state) ps->main.stopAction = ParticleSystemStopAction::Callback;
    }
    return this;
}

BhvParticlesCtrl* BhvParticlesCtrl::Reset() {
    if (ParticleSystem* ps = Cache()) ps->Play();
    return this;
}

BhvParticlesCtrl* BhvParticlesCtrl::SetAutoRecycle(bool autoRecycle) {
    if (ParticleSystem* ps = Cache()) {
        ps->main.stopAction = autoRecycle ? ParticleSystemStopAction::Callback : ParticleSystemStopAction::None;
    }
    return this;
}

BhvParticlesCtrl* BhvParticlesCtrl::SetLifeTime(float lifetime) {
    ParticleSystem* ps = Cache();
    // A new lifetime replaces the running timer; otherwise the older one would put the object away
    // too early.
    if (lifeRoutine_) {
        StopRoutine(lifeRoutine_);
        lifeRoutine_ = 0;
    }
    if (lifetime != 0) {
        // The timer alone decides now, so the system's own stop must not be reported as well.
        if (ps) ps->main.stopAction = ParticleSystemStopAction::None;
        if (isActiveAndEnabled()) lifeRoutine_ = StartRoutine(LifeTimeSequence(lifetime));
    } else if (ps) {
        ps->main.stopAction = ParticleSystemStopAction::Callback;
    }
    return this;
}

BhvParticlesCtrl* BhvParticlesCtrl::SetTransform(const Vector3& localScale, const Vector3& position) {
    Cache();
    transform()->SetLocalScale(localScale);
    transform()->SetPosition(position);
    return this;
}

BhvParticlesCtrl* BhvParticlesCtrl::SetTransform(const Vector3& localScale, const Vector3& position,
                                                 const Vector3& angle) {
    SetTransform(localScale, position);
    transform()->SetLocalEulerAngles(angle);
    return this;
}

BhvParticlesCtrl* BhvParticlesCtrl::Stop() {
    if (ParticleSystem* ps = particle.Get()) ps->Stop();
    return this;
}

Routine BhvParticlesCtrl::LifeTimeSequence(float lifetime) {
    co_await Wait(lifetime);
    // This routine is about to end, so its id is dropped before the stop handling; a later
    // SetLifeTime must not try to stop it.
    lifeRoutine_ = 0;
    OnParticlesStopped();
}

void BhvParticlesCtrl::OnParticlesStopped() {
    // A second stop during the shrink must neither start another one nor recycle the object early.
    if (!recycle || fading_) return;
    // The shrink needs a routine; where none can run or fadeTime is 0, the object is recycled at
    // once.
    if (FadeAnimation && fadeTime > 0 && isActiveAndEnabled()) {
        fading_ = true;
        StartRoutine(FadeSequence());
        return;
    }
    Recycle();
}

Routine BhvParticlesCtrl::FadeSequence() {
    const Vector3 from = transform()->localScale();
    for (float t = 0; t < fadeTime;) {
        co_await NextFrame();
        t += Time::deltaTime();
        // With fadeTime 0.5, t = 0.2 leaves 0.6 of the starting scale. The min stops a long last
        // frame from turning the scale negative.
        transform()->SetLocalScale(from * (1 - std::min(t / fadeTime, 1.f)));
    }
    fading_ = false;
    Recycle();
}

void BhvParticlesCtrl::Recycle() {
    GameObject* go = gameObject();
    if (fromEffectManager) {
        // The object's name is the pool key here, so renaming it while in use breaks its return.
        if (EffectManager* mgr = EffectManager::Instace.Get()) mgr->PutParticles(this, go->name());
        return;
    }
    // The search starts at the parent, so a pool component on the object itself is not considered.
    Transform* parent = transform()->parent();
    if (BhvEasyPool* pool = parent ? parent->gameObject()->GetComponentInParent<BhvEasyPool>() : nullptr) pool->Put(go);
}
