#pragma once
// Fires its event at a fixed interval (or once, without loop).
#include <functional>
#include <vector>

#include "engine/core/Component.h"

class TimeTrigger : public engine::Component {
public:
    bool isTriggerActive = false;  // fire in the first frame
    float triggerInterval = 1.f;
    bool isLoop = true;
    std::vector<std::function<void()>> eventT;
    float mTimeCount = 0.f;

    void Start() override;
    void Update() override;
};
