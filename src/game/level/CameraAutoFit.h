#pragma once
// On the game camera: on screens taller than 9:16 the view widens to keep 10.8 units across.
#include "engine/core/Component.h"

class CameraAutoFit : public engine::Component {
public:
    void Awake() override;
};
