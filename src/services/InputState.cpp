/*
 * Turns a per-frame button level into press and release edges, and starts one timer on each edge.
 */
#include "services/InputState.h"

#include "engine/core/Engine.h"

namespace VellUtils {

void InputState::Tick(bool input, float dt) {
    if (dt < 0) dt = engine::Time::deltaTime();
    // Both timers advance before the edge check, so one started below is not charged this frame's
    // dt.
    delayTimer.Tick(dt);
    extendTimer.Tick(dt);
    OnPressed = false;
    OnReleased = false;
    IsPressing = input;
    lastState = curState;
    curState = input;
    if (curState != lastState) {
        if (curState) {
            delayTimer.StartTimer(delayDuration);
            OnPressed = true;
        } else {
            extendTimer.StartTimer(extendDuration);
            OnReleased = true;
        }
    }
    IsExtending = extendTimer.IsRunning();
    IsDelaying = delayTimer.IsRunning();
}

}  // namespace VellUtils
