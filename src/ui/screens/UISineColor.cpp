#include "ui/screens/UISineColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

void UISineColor::Awake() {
    SetMagnitude(1.f);
    // Half a period back: the wave starts at its middle, half-way between the colours.
    periodOffset = -period / 2.f;
    graphic = gameObject()->GetComponent<engine::Graphic>();
    if (!graphic) engine::Log::Warning("UISineColor on " + gameObject()->name() + " has no graphic");
    SineBase::Awake();
}

void UISineColor::AfterInit() { initialValue = lastKnownValue = 0.5f; }

void UISineColor::UpdateFromPhase(float v) {
    if (!graphic) return;
    graphic->SetColor(engine::Color::Lerp(currentColor, targetColor, (v + 1.f) / 2.f));
}
