#pragma once
// The trailing two-layer bar of UIAmountLerpBar made of width-driven sliced bars: the front bar
// jumps to the lower of the old and new value, the trailing one (decrease or increase colour)
// catches up over time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}
class UISlicedProgressBar;

class UISliceLerpBar : public engine::Component {
public:
    engine::Ref<UISlicedProgressBar> mBgBar;
    // Trailing bar.
    engine::Ref<UISlicedProgressBar> mBar1;
    // Front bar.
    engine::Ref<UISlicedProgressBar> mBar2;
    // The bars' images, looked up when created.
    engine::Ref<engine::Image> mImageBar1;
    engine::Ref<engine::Image> mImageBar2;
    engine::Color decreaseColor = engine::Color::White();
    engine::Color increseColor = engine::Color::White();
    engine::Color baseColor = engine::Color::White();
    bool startFillAnimate = false;
    float progress = 1.f;
    float lerpSpeed = 2.f;

    float shownProgress() const { return shown_; }
    void ForceSetProgress(float value);
    void OnValidate();

    void Awake() override;
    void Update() override;

private:
    void FindImages();
    float shown_ = 0.f;
};
