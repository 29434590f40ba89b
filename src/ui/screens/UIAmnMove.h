#pragma once
// Drifts its object to the right across the view at a steady speed and wraps it round to the
// left edge once it has left the view (clouds, background strips).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class UIAmnMove : public engine::Component {
public:
    JJ_COPYABLE(UIAmnMove)

    // Only 0 (drift right) moves.
    std::int32_t type = 0;
    // How far past the view's edge (world units) the object goes before it wraps.
    float widthSelf = 1.f;
    // World units per second.
    float moveSpeed = 0.1f;
    bool isRunOnLoad = true;
    bool isAct = false;
    // The world x beyond which the object wraps to -borderV.
    float borderV = 0.f;

    // Measures the view through the main camera and starts drifting.
    void Act();

    void Awake() override;
    void Update() override;
};
