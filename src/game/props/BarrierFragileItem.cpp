#include "game/props/BarrierFragileItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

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
    const float s = minScale + (maxScale - minScale) * share;
    transform()->SetLocalScale({s, s, s});
}

// The hit and its break particle belong to the props work; until it is built a hit only says so.
void BarrierFragileItem::Hit() { engine::Log::Warning("BarrierFragileItem.Hit not built yet"); }

engine::Routine BarrierFragileItem::PS() {
    engine::Log::Warning("BarrierFragileItem.PS not built yet");
    co_return;
}
