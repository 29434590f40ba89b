#pragma once
// On background sprites: stretched along the side in which the screen exceeds 9:16. Fits again
// when the screen changes.
#include "engine/core/Component.h"
#include "game/level/ScreenFit.h"

class SpriteAutoFIt : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit();
    ScreenFit::Refit refit_;
};
