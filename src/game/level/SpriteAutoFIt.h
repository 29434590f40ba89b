#pragma once
// On background sprites: stretched along the side in which the screen exceeds 9:16.
#include "engine/core/Component.h"

class SpriteAutoFIt : public engine::Component {
public:
    void Awake() override;
};
