#pragma once
// On the UI canvas: wider screens than 9:16 scale the canvas by height, taller ones by width.
// Fits again when the screen changes.
#include "engine/core/Component.h"
#include "game/level/ScreenFit.h"

class CanvasAutoFit : public engine::Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit();
    ScreenFit::Refit refit_;
};
