#pragma once
// A health-style bar: the top image shows the lower of the target and the shown value, the bottom
// image the higher one in an increase or reduce colour, the shown value catches up with the
// target, and at or below dangerRange the background pulses towards the danger colour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}

class UIProgressAmount : public engine::Component {
public:
    engine::Ref<engine::Image> imageBg;
    engine::Ref<engine::Image> imageBottom;
    engine::Ref<engine::Image> imageTop;
    engine::Color colorBg = engine::Color::White();
    engine::Color colorHeal = engine::Color::White();
    engine::Color colorDanger = engine::Color::Red();
    engine::Color colorReduce = engine::Color::White();
    engine::Color colorIncrease = engine::Color::White();
    float dangerRange = 0.2f;
    // The target; the bar follows it every frame.
    float progress = 1.f;

    float shownProgress() const { return shown_; }
    float dangerPhase() const { return dangerTime_; }

    void Start() override;
    void Update() override;

private:
    void ApplyBar();
    float shown_ = 1.f;
    float dangerTime_ = 0.f;
};
