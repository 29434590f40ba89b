#pragma once
// On ground sprites: widened by how far the screen's aspect is from 9:16, either way. Fits again
// when the screen changes.
#include "engine/core/Component.h"
#include "game/level/ScreenFit.h"

class SpriteLandAutoFit : public engine::Component {
public:
    // Set in scene data; the fitting does not use it.
    bool isLeft = false;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit();
    ScreenFit::Refit refit_;
};
