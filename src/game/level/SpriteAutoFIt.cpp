#include "game/level/SpriteAutoFIt.h"

#include "engine/core/Transform.h"
#include "game/level/ScreenFit.h"

void SpriteAutoFIt::Awake() {
    const float a = ScreenFit::MeasureAndLog();
    constexpr float ref = ScreenFit::kReferenceAspect;
    transform()->SetLocalScale(a < ref ? engine::Vector3(1, ref / a, 1) : engine::Vector3(a / ref, 1, 1));
}
