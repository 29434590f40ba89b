#pragma once
// An attention wiggle: after a short delay the object beats twice (scaleType 0) or beats with a
// tilt and a nudge to each side (scaleType 1), pauses, and repeats until stopped.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

class UIAmnScale : public engine::Component {
public:
    JJ_COPYABLE(UIAmnScale)

    // 0: two beats; 1: beats with a turn and a move to each side.
    std::int32_t scaleType = 0;
    // Wait after Play before the first beat.
    float deltaPlayTime = 0.01f;
    // Pause after each round of beats.
    float deltaTime = 2.f;
    // Length of each step.
    float runTime = 0.1f;
    float scaleRateOffset = 0.1f;
    // Degrees, split half to each side.
    float rotateOffset = 10.f;
    engine::Vector3 posOffset{0, 0, 0};
    bool isRunOnEnable = false;
    // The beats are running (the delay after Play is over).
    bool mIsAct = false;
    // Play was called and Stop not yet.
    bool mIsPlay = false;
    engine::Sequence seq;

    // The pose the beats start from and come back to, recorded when the component is created.
    engine::Vector3 initScale() const { return initScale_; }
    engine::Vector3 initAngles() const { return initAngles_; }
    engine::Vector3 initPos() const { return initPos_; }

    void Play();
    // Ends the beats, kills the object's tweens and puts it back in its recorded pose.
    void Stop();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartBeats();

    engine::Vector3 initScale_{1, 1, 1};
    engine::Vector3 initAngles_{0, 0, 0};
    engine::Vector3 initPos_{0, 0, 0};
};
