#pragma once
// A bar of two filled layers that shows a change of value: the front layer jumps to the lower of
// the old and new value, the trailing layer behind it (damage or heal colour) marks the
// difference and catches up over time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}

class UIAmountLerpBar : public engine::Component {
public:
    engine::Ref<engine::Image> mBgBar;
    // Trailing layer.
    engine::Ref<engine::Image> mColorBar1;
    // Front layer.
    engine::Ref<engine::Image> mColorBar2;
    engine::Color damageColor = engine::Color::White();
    engine::Color healColor = engine::Color::White();
    engine::Color baseColor = engine::Color::White();
    // Fills up from empty at the start instead of showing full at once.
    bool startFillAnimate = false;
    // The target; the layers follow it every frame.
    float progress = 1.f;
    float lerpSpeed = 2.f;

    float shownProgress() const { return shown_; }
    // Target and shown value become `value`, both layers show it at once.
    void ForceSetProgress(float value);
    // After changing the settings by hand: base look, and the layers put at the target.
    void OnValidate();

    void Awake() override;
    void Update() override;

private:
    void Show(engine::Image* image, const engine::Color& color, float amount) const;
    float shown_ = 0.f;
};
