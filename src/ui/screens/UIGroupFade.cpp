#include "ui/screens/UIGroupFade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

// Ends within this of a phase's length count as reached, so summed float frame times do not
// cost an extra frame.
constexpr float kReached = 1e-5f;

// Moves `elapsed` towards `length` by what is left of the frame; true while the phase goes on.
bool Spend(float& elapsed, float length, float& dt) {
    const float used = std::min(dt, length - elapsed);
    elapsed += used;
    dt -= used;
    if (length - elapsed <= kReached) elapsed = length;
    return elapsed < length;
}

}  // namespace

void UIGroupFade::Awake() {
    canvasGroup = gameObject()->GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
    StartFade(fadeIn, fadeWait, fadeOut, autoStart);
}

void UIGroupFade::SetAlpha(float a) {
    if (canvasGroup) canvasGroup->SetAlpha(a);
}

void UIGroupFade::StartFade(float in, float wait, float out, bool autoStartFade) {
    fadeIn = in;
    fadeWait = wait;
    fadeOut = out;
    fadeInTime_ = fadeWaitTime_ = fadeOutTime_ = 0.f;
    SetAlpha(in != 0 ? 0.f : 1.f);
    if (autoStartFade) isFading = true;
}

void UIGroupFade::Restart() {
    fadeWaitTime_ = fadeOutTime_ = 0.f;
    isFading = true;
}

void UIGroupFade::FadeOut() {
    fadeWaitTime_ = std::max(fadeWait, 0.f);
    fadeOutTime_ = 0.f;
    isFading = true;
}

void UIGroupFade::Update() {
    if (!isFading) return;
    // Time left over at the end of one phase goes on into the next, so the phases add up exactly.
    float dt = Time::deltaTime();
    if (fadeInTime_ < fadeIn) {
        const bool going = Spend(fadeInTime_, fadeIn, dt);
        SetAlpha(SmoothStep(0.f, 1.f, fadeInTime_ / fadeIn));
        if (going) return;
    }
    if (fadeWaitTime_ < fadeWait) {
        const bool going = Spend(fadeWaitTime_, fadeWait, dt);
        SetAlpha(1.f);
        if (going) return;
    }
    if (fadeOutTime_ < fadeOut) {
        const bool going = Spend(fadeOutTime_, fadeOut, dt);
        SetAlpha(SmoothStep(1.f, 0.f, fadeOutTime_ / fadeOut));
        if (going) return;
    }
    isFading = false;
    SetAlpha(0.f);
    onFadeOut.Invoke();
}
