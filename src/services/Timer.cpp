/*
 * Counts elapsed time up to a duration, one Tick at a time, and raises OnFinished by comparing the
 * state before and after the tick.
 */
#include "services/Timer.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace VellUtils {

void Timer::StartTimer(float d, bool l) {
    duration = d > 0 ? d : 0.01f;
    loop = l;
    elapseTime = 0;
    state = TimerState::Running;
    paused = false;
    OnFinished = false;
}

void Timer::Tick(float dt) {
    if (paused) return;
    if (dt < 0) dt = engine::Time::deltaTime();
    _lastState = state;
    elapseTime += dt;
    // A looping timer restarts from 0 on the tick after it finished; the overshoot and this tick's
    // dt are dropped.
    if (state == TimerState::Finished && loop) {
        elapseTime = 0;
        state = TimerState::Running;
    } else if (state == TimerState::Running && elapseTime >= duration) {
        state = TimerState::Finished;
    }
    OnFinished = state == TimerState::Finished && _lastState != TimerState::Finished;
}

float Timer::progress() const {
    if (duration <= 0) return state == TimerState::Idle ? 0.f : 1.f;
    return std::clamp(elapseTime / duration, 0.f, 1.f);
}

}  // namespace VellUtils
