#pragma once
// A timed fade of the canvas group on its object: fade in, hold, fade out, then `onFadeOut`.
// Each phase eases by smoothstep; a phase of length 0 is skipped.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class CanvasGroup;
}

class UIGroupFade : public engine::Component {
public:
    JJ_COPYABLE(UIGroupFade)

    float fadeIn = 0.f;
    float fadeWait = 2.f;
    float fadeOut = 0.5f;
    // The group on this object (added when missing).
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isFading = false;
    bool autoStart = false;
    engine::UIEvent<> onFadeOut;

    // Sets the durations and starts over: alpha 0 when there is a fade-in, else 1.
    void StartFade(float in, float wait, float out, bool autoStart);
    // Runs from where it is.
    void StartFade() { isFading = true; }
    // Holds and fades out again (the fade-in is not repeated).
    void Restart();
    // Skips the hold: fades out now.
    void FadeOut();

    float fadeInElapsed() const { return fadeInTime_; }
    float fadeWaitElapsed() const { return fadeWaitTime_; }
    float fadeOutElapsed() const { return fadeOutTime_; }

    void Awake() override;
    void Update() override;

private:
    void SetAlpha(float a);

    float fadeInTime_ = 0.f;
    float fadeWaitTime_ = 0.f;
    float fadeOutTime_ = 0.f;
};
