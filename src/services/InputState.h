#pragma once
// Tracks one button frame by frame: press and release edges, holding after a delay, a short
// extension after release, and taps (released before the delay ran out).
#include "services/Timer.h"

namespace VellUtils {

class InputState {
public:
    explicit InputState(float delayTime = 0, float extendTime = 0)
        : delayDuration(delayTime), extendDuration(extendTime) {}

    // Once per frame with the button's current state; dt < 0 means the frame's duration.
    void Tick(bool input, float dt = -1);

    bool IsHolding() const { return (IsPressing && !IsDelaying) || IsExtending; }
    // Seconds held beyond the delay (negative while still delaying).
    float HoldingTime() const { return delayTimer.elapseTime - delayTimer.duration; }
    bool OnTap() const { return OnReleased && delayTimer.IsRunning(); }
    bool OnHoldReleased() const { return OnReleased && !delayTimer.IsRunning(); }

    bool OnPressed = false;
    bool OnReleased = false;
    bool IsPressing = false;
    bool curState = false;
    bool lastState = false;
    bool IsExtending = false;
    bool IsDelaying = false;
    Timer delayTimer;
    Timer extendTimer;
    float delayDuration;
    float extendDuration;
};

}  // namespace VellUtils
