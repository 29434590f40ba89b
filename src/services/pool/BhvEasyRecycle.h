#pragma once
// Sends its object back to the nearest pool (on the object or an ancestor) after a lifetime.
// The countdown only runs while the object is switched on, so an object returned early and taken
// again goes on from where it stopped unless ResetLifeTime is called.
#include "engine/core/Component.h"

class BhvEasyRecycle : public engine::Component {
public:
    float lifeTime = 1.f;     // seconds left
    float lifeTimeMax = 1.f;  // 0 switches the timer off

    JJ_COPYABLE(BhvEasyRecycle)

    void Start() override;
    void Update() override;

    // With -1 the countdown restarts from lifeTimeMax; otherwise both become timer.
    void ResetLifeTime(float timer = -1.f);
};
