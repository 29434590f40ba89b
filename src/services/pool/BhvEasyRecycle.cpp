/*
 * Counts an object's lifetime down in Update and, once it falls below zero, hands the object to a
 * parent pool or destroys it.
 */
#include "services/pool/BhvEasyRecycle.h"

#include "engine/core/Engine.h"
#include "services/pool/BhvEasyPool.h"

using namespace engine;

void BhvEasyRecycle::Start() { lifeTime = lifeTimeMax; }

void BhvEasyRecycle::Update() {
    if (lifeTimeMax == 0.f) return;
    if (lifeTime >= 0.f) lifeTime -= Time::deltaTime();
    if (lifeTime >= 0.f) return;
    // Reloaded before Put, so the next use starts with a full countdown.
    lifeTime = lifeTimeMax;
    if (auto* pool = gameObject()->GetComponentInParent<BhvEasyPool>()) pool->Put(gameObject());
    else Destroy(gameObject());
}

void BhvEasyRecycle::ResetLifeTime(float timer) {
    if (timer == -1.f) {
        lifeTime = lifeTimeMax;
        return;
    }
    lifeTimeMax = timer;
    lifeTime = timer;
}
