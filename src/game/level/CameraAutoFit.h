#pragma once
// On the game camera: on screens taller than 9:16 the view widens to keep 10.8 units across;
// on others the scene's size holds. Fits again when the screen changes.
#include "engine/core/Component.h"
#include "game/level/ScreenFit.h"

class CameraAutoFit : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit();
    float sceneSize_ = -1;  // the orthographic size the scene set, read once
    ScreenFit::Refit refit_;
};
