#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1 for every curve;
// back and elastic overshoot in between).
#include "engine/core/Fields.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
JJ_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc,
        OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce,
        OutBounce, InOutBounce)

// The overshoot of the back curves when a tween names none.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress of t (clamped to 0..1). overshoot is used by the back curves only.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
