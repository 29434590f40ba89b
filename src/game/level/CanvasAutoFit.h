#pragma once
// On the UI canvas: wider screens than 9:16 scale the canvas by height, taller ones by width.
#include "engine/core/Component.h"

class CanvasAutoFit : public engine::Component {
public:
    void Start() override;
};
