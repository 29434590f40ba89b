#pragma once
// On ground sprites: widened by how far the screen's aspect is from 9:16, either way.
#include "engine/core/Component.h"

class SpriteLandAutoFit : public engine::Component {
public:
    // Set in scene data; the fitting does not use it.
    bool isLeft = false;
    void Awake() override;
};
