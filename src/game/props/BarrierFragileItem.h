#pragma once
// A fragile ice barrier of a theme: a hit counter that alternates a cracked look (odd) with a
// whole but smaller one (even) and breaks below 0, with a break particle and sound.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/props/E_BarrierType.h"

class BarrierFragileItem : public engine::Component {
public:
    E_BarrierType barrierType = E_BarrierType::Ice_Circle_Fragile;
    std::shared_ptr<engine::Sprite> spNormal;
    std::shared_ptr<engine::Sprite> spBroken;
    std::int32_t maxTimes = 1;
    float maxScale = 1;
    float minScale = 1;
    // Reach at scale 1.
    float maxRadius = 2.2f;
    engine::Ref<engine::ParticleSystem> psBroken;
    // Hits left before the barrier breaks, less one; below 0: broken.
    std::int32_t mBrokenTimes = 1;
    float mParticleMaxTime = 0;

    float radius() const;

    void Awake() override;
    void Init();
    void Hit();
    engine::Routine PS();
    void RefreshSprite();
    void RefreshScale();
    void CalculatePSTime();
};

// Plain static obstacles of a theme; they never break.
class BarrierHardItem : public engine::Component {
public:
};

class BarrierItem : public engine::Component {
public:
};
