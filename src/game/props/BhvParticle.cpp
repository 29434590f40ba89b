#include "game/props/BhvParticle.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/ParticleTime.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

void BhvParticle::Awake() { mParticleMaxTime = ParticleTimeOf(gameObject()); }

void BhvParticle::Play(const std::string& poolName) {
    mPoolName = poolName;
    gameObject()->SetActive(true);
    if (!isActiveAndEnabled()) return;  // under a hidden parent: StartRoutine would refuse
    // A replay restarts the timeline: the earlier end action must not cut this one short.
    if (routine_) StopRoutine(routine_);
    routine_ = StartRoutine(PlaySequence());
}

void BhvParticle::StartParticles() {
    if (auto* ps = gameObject()->GetComponent<ParticleSystem>()) {
        ps->Play(true);
        return;
    }
    // No system on the object itself: start each top-level one below it.
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) {
        bool nested = false;
        for (Transform* t = ps->transform()->parent(); t && t != transform(); t = t->parent()) {
            if (t->gameObject()->GetComponent<ParticleSystem>()) nested = true;
        }
        if (!nested) ps->Play(true);
    }
}

Routine BhvParticle::PlaySequence() {
    if (delayPlayTime > 0) co_await Wait(delayPlayTime);
    StartParticles();
    co_await Wait(mParticleMaxTime);
    routine_ = 0;
    Finish();
}

void BhvParticle::Finish() {
    GameObject* go = gameObject();
    switch (particleType) {
        case E_ParticleType::Visible: go->SetActive(false); break;
        case E_ParticleType::Pool:
            EasyPoolMgr::Return(mPoolName, go);
            break;
        case E_ParticleType::Destroy: engine::Destroy(go); break;
    }
}
