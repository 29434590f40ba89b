#pragma once
// Flies its object along its forward axis, speeding up, while it sinks at a steady rate.
#include "engine/core/Component.h"

class BhvBullet : public engine::Component {
public:
    JJ_COPYABLE(BhvBullet)

    float speed = 1.f;
    float acceleration = 1.f;
    // Units per second straight down (a constant sink, not a fall).
    float gravity = 9.8f;

    void Update() override;
};
