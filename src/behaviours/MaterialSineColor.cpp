/*
 * Takes the renderer's starting colour in Awake, then blends from it to targetColor as SineBase
 * drives the wave.
 */
#include "behaviours/MaterialSineColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void MaterialSineColor::Awake() {
    SetMagnitude(1.f);
    periodOffset = -period / 2.f;
    initialValue = lastKnownValue = 0.5f;
    meshRenderer = gameObject()->GetComponent<engine::Renderer>();
    if (meshRenderer) currentColor = meshRenderer->material().color;
    else engine::Log::Warning("MaterialSineColor on " + gameObject()->name() + " has no renderer");
}

void MaterialSineColor::UpdateFromPhase(float v) {
    if (!meshRenderer) return;
    // Maps a wave of -1 to 1 onto a blend of 0 to 1, so v = 0 gives the halfway colour.
    meshRenderer->material().color = engine::Color::Lerp(currentColor, targetColor, (v + 1.f) / 2.f);
}
