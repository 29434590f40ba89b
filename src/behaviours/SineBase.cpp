/*
 * Moves a phase through one cycle of 0 to 2 pi, shapes it with Evaluate, scales it by mag and
 * passes it to the subclass through UpdateFromPhase. Init sets the starting phase and calls
 * AfterInit last, so centre values read there are not zeroed again.
 */
#include "behaviours/SineBase.h"

#include <cmath>

#include "behaviours/BhvMath.h"
#include "engine/core/Engine.h"
#include "services/MyRandom.h"

using VellUtils::MyRandom;

void SineBase::SetMagnitude(float v) {
    _magnitude = v;
    mag = v + MyRandom::Range(0.f, 1.f) * magnitudeRandom;
}

void SineBase::Init() {
    if (period != 0) {
        const float start = _2pi * periodOffset / period + MyRandom::Range(0.f, 1.f) * periodOffsetRandom / period * _2pi;
        // A negative offset (or period) still starts inside the cycle.
        i = BhvMath::Repeat(start, _2pi);
    } else {
        i = 0.f;
    }
    mag = magnitude() + MyRandom::Range(0.f, 1.f) * magnitudeRandom;
    initialValue = initialValue2 = 0.f;
    AfterInit();
}

void SineBase::Awake() { Init(); }

void SineBase::Update() {
    const float dt = engine::Time::deltaTime();
    if (dt == 0) return;
    // With a period of 2 seconds, a frame of 0.5 moves the phase a quarter cycle; a zero period
    // holds it at 0.
    i = period != 0 ? BhvMath::Repeat(i + dt / period * _2pi, _2pi) : 0.f;
    _UpdateFromPhase();
}

void SineBase::setPase(float x) {
    // Here x counts whole cycles, so 0.25 and 1.25 both mean a quarter of the way through.
    i = BhvMath::Repeat(x * _2pi, _2pi);
    _UpdateFromPhase();
}

void SineBase::_UpdateFromPhase() {
    value = Evaluate(wave, i) * mag;
    UpdateFromPhase(value);
}

float SineBase::Evaluate(Wave shape, float phase) {
    const float x = BhvMath::Repeat(phase, _2pi);
    switch (shape) {
        case Wave::sine: return std::sin(x);
        case Wave::triangle:
            if (x <= _pi_2) return x / _pi_2;
            // Falls from 1 to -1 across the middle half, passing 0 at x = pi.
            if (x <= _3pi_2) return 1.f - 2.f * (x - _pi_2) / 3.14159265358979f;
            return (x - _3pi_2) / _pi_2 - 1.f;
        case Wave::sawtooth: return 2.f * x / _2pi - 1.f;
        case Wave::reverseSawtooth: return 1.f - 2.f * x / _2pi;
        case Wave::square: return x < 3.14159265358979f ? -1.f : 1.f;
    }
    return 0.f;
}
