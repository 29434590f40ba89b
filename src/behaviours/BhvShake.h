#pragma once
// Jitters its object's local position for a while, optionally decaying, then puts it back.
// In moving mode the jitter is added to wherever the object is (and it is not put back).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class BhvShake : public engine::Component {
public:
    JJ_COPYABLE(BhvShake)

    bool moveingMode = false;
    bool decayMode = false;
    float damping = 0.01f;
    float shakeTime = 0.5f;
    engine::Vector3 intensity{0.05f, 0.05f, 0.05f};
    engine::Vector3 _intensity{0.05f, 0.05f, 0.05f};
    engine::Vector3 _originPos{0, 0, 0};
    bool isShaking = false;
    float _timer = 0.5f;

    // Shakes for `time` seconds (shakeTime when time <= 0) at intensity x intensityScale.
    void Shake(float time, float intensityScale);
    void OnEventShake() { Shake(0.5f, 1.f); }

    void Awake() override;
    void Update() override;

private:
    void EndShake();
};
