/*
 * Scales a sprite on one axis from the screen's aspect, at Awake and again on size changes while
 * the component is enabled.
 */
#include "game/level/SpriteAutoFIt.h"

#include "engine/core/Transform.h"

void SpriteAutoFIt::Awake() { Fit(); }

void SpriteAutoFIt::OnEnable() {
    refit_.Start([this] { Fit(); });
}

void SpriteAutoFIt::OnDisable() { refit_.Stop(); }

void SpriteAutoFIt::Fit() {
    const float a = ScreenFit::MeasureAndLog();
    constexpr float ref = ScreenFit::kReferenceAspect;
    // The stretched axis gets at least 1: aspect 0.45 gives y = 0.5625 / 0.45 = 1.25, aspect 1.125
    // gives x = 2.
    transform()->SetLocalScale(a < ref ? engine::Vector3(1, ref / a, 1) : engine::Vector3(a / ref, 1, 1));
}
