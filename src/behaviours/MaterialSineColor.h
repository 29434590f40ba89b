#pragma once
// Pulses the material colour of the renderer on its object between its own colour (the wave's
// bottom) and `targetColor` (the top).
#include "behaviours/SineBase.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

class MaterialSineColor : public SineBase {
public:
    JJ_COPYABLE(MaterialSineColor)

    engine::Color targetColor = engine::Color::Red();
    // Replaced by the material's colour when the component is created.
    engine::Color currentColor = engine::Color::White();
    // The renderer on the object (sprites, particles and trails all carry a material).
    engine::Ref<engine::Renderer> meshRenderer;

    // Its own start, not SineBase::Init: the phase starts at 0.
    void Awake() override;

protected:
    void AfterInit() override {}
    void UpdateFromPhase(float v) override;
};
