/*
 * Widens a sprite on x from the screen's aspect, at Awake and again on size changes while the
 * component is enabled.
 */
#include "game/level/SpriteLandAutoFit.h"

#include "engine/core/Transform.h"

void SpriteLandAutoFit::Awake() { Fit(); }

void SpriteLandAutoFit::OnEnable() {
    refit_.Start([this] { Fit(); });
}

void SpriteLandAutoFit::OnDisable() { refit_.Stop(); }

void SpriteLandAutoFit::Fit() {
    const float a = ScreenFit::MeasureAndLog();
    constexpr float ref = ScreenFit::kReferenceAspect;
    // r is 1 at 9:16 and grows either way. With r = 1.25 the x scale is 0.25 * 360 / 5 + 1 = 19.
    const float r = a < ref ? ref / a : a / ref;
    transform()->SetLocalScale({(r - 1) * 360 / 5 + 1, 1, 1});
}
