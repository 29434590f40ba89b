/*
 * Turns a count of remaining hits into the barrier's sprite, scale and visibility. Init brings all
 * three in line with the count, and each Hit lowers it, redraws and starts PS, which shows the
 * break particle for the time that Awake measured. The breaking hit switches off just the sprite;
 * the object stays active until PS has finished, because the routine runs on it.
 */
#include "game/props/BarrierFragileItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"

float BarrierFragileItem::radius() const { return maxRadius * transform()->localScale().x; }

void BarrierFragileItem::Awake() {
    if (engine::ParticleSystem* ps = psBroken.Get()) ps->gameObject()->SetActive(false);
    CalculatePSTime();
}

void BarrierFragileItem::CalculatePSTime() {
    // Counted although psBroken is inactive: it only shows during a hit.
    engine::ParticleSystem* ps = psBroken.Get();
    mParticleMaxTime = ps ? engine::ParticleSystem::LongestStartLifetime(ps, true) : 0.f;
}

void BarrierFragileItem::Init() {
    // Caps the count and never raises it, so the share in RefreshScale can't exceed 1.
    if (maxTimes < mBrokenTimes) mBrokenTimes = maxTimes;
    gameObject()->SetActive(true);
    if (auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(true);
    RefreshSprite();
    RefreshScale();
}

void BarrierFragileItem::RefreshSprite() {
    auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    sprite->sprite = mBrokenTimes % 2 != 0 ? spBroken : spNormal;
}

void BarrierFragileItem::RefreshScale() {
    // maxTimes of 0 or less leaves the barrier at minScale.
    const float share = maxTimes > 0 ? static_cast<float>(mBrokenTimes) / static_cast<float>(maxTimes) : 0.f;
    // With maxTimes 4, minScale 0.5 and maxScale 1, a count of 4 gives 1, 2 gives 0.75 and 0 gives
    // 0.5.
    const float s = minScale + (maxScale - minScale) * share;
    transform()->SetLocalScale({s, s, s});
}

void BarrierFragileItem::Hit() {
    // A broken barrier can still be found and hit while its last particle plays; such hits are
    // ignored.
    if (mBrokenTimes < 0) return;
    --mBrokenTimes;
    if (mBrokenTimes < 0) {
        if (auto* sprite = gameObject()->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
    } else {
        RefreshSprite();
        // An odd count cracks the sprite at the old size; the next even one shows it whole and
        // smaller.
        if (mBrokenTimes % 2 == 0) RefreshScale();
    }
    if (mParticleMaxTime > 0) StartRoutine(PS());
    AudioManager::Instance()->Play(E_AudioType::Fragmenttation, 1.f, false);
}

engine::Routine BarrierFragileItem::PS() {
    // Every hit runs its own sequence on the one shared particle.
    engine::Ref<engine::ParticleSystem> ps = psBroken;
    if (engine::ParticleSystem* p = ps.Get()) {
        p->gameObject()->SetActive(true);
        p->Play(true);
    }
    co_await engine::Wait(mParticleMaxTime);
    if (engine::ParticleSystem* p = ps.Get()) {
        p->Stop(true);
        p->gameObject()->SetActive(false);
    }
    // Reads the count as it stands after the wait, not as it was at the hit that started this
    // sequence.
    if (mBrokenTimes < 0) gameObject()->SetActive(false);
}
