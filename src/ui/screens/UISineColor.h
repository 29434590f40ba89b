#pragma once
// Pulses the colour of the UI graphic on its object between `currentColor` (the wave's bottom)
// and `targetColor` (its top), starting half-way between them.
#include "behaviours/SineBase.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Graphic;
}

class UISineColor : public SineBase {
public:
    JJ_COPYABLE(UISineColor)

    engine::Color targetColor = engine::Color::Red();
    engine::Color currentColor = engine::Color::White();
    engine::Ref<engine::Graphic> graphic;

    void Awake() override;

protected:
    void AfterInit() override;
    void UpdateFromPhase(float v) override;
};
