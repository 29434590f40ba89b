#pragma once
// Plays one of five canned feedback animations on its object when asked (a button press):
// a scale punch, a rotation punch, a fade out and in, a fade-and-grow wave, a jelly squash.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

class PresetTween : public engine::Component {
public:
    JJ_COPYABLE(PresetTween)

    enum class TweenType : std::int32_t { PunchScale = 0, PunchRotate = 1, FadeInOut = 2, FadeWave = 3, JellyBounce = 4 };
    JJ_ENUM_IN_CLASS(TweenType, PunchScale, PunchRotate, FadeInOut, FadeWave, JellyBounce)

    float duration = 0.3f;
    float power = 1.f;
    bool isTween = false;
    TweenType type = TweenType::PunchScale;
    // Rest scale of the scale punch: the local scale when the component starts.
    engine::Vector3 _scale{1, 1, 1};

    // Plays the animation of `type`; ignored while one is running.
    void RunTween();
    // The running animation (inactive when none).
    const engine::Tween& runningTween() const { return tween_; }

    void Start() override;
    void OnDisable() override;

private:
    engine::Tween tween_;
};
