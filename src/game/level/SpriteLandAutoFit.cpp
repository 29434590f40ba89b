#include "game/level/SpriteLandAutoFit.h"

#include "engine/core/Transform.h"
#include "game/level/ScreenFit.h"

void SpriteLandAutoFit::Awake() {
    const float a = ScreenFit::MeasureAndLog();
    constexpr float ref = ScreenFit::kReferenceAspect;
    const float r = a < ref ? ref / a : a / ref;
    transform()->SetLocalScale({(r - 1) * 360 / 5 + 1, 1, 1});
}
