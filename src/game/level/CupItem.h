#pragma once
// A juice cup in the world. Its animator holds the fill animation (normalised time 0: empty,
// 1: full); the water rises at 0.3 times that animation's speed and stops at the task's progress.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"

class CupItem : public engine::Component {
public:
    static constexpr float kFillSpeed = 0.3f;

    engine::Ref<engine::Transform> trsWater;
    engine::Ref<engine::Transform> trsSurface;
    engine::Ref<engine::Animator> mAor;
    bool isDirty = false;
    float mProgress = 0;

    // Empties the cup and colours its water and surface.
    void RefreshColor(const engine::Color& colorWater, const engine::Color& colorSurface);
    float progress() const { return mProgress; }
    // Lets the water rise to p (0..1).
    void SetProgress(float p);

    void Awake() override;
    void Start() override;
    void Update() override;
};
