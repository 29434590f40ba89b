#pragma once
// Orientation helpers shared by the scene behaviours: looking along a direction and turning
// angles the short way round.
#include "engine/math/Math.h"

namespace BhvMath {

// A rotation whose forward (+z) axis points along `forward`, its up axis as close to `up` as it
// can be. A zero direction gives no turn; a direction along `up` turns straight onto it.
inline engine::Quaternion LookRotation(const engine::Vector3& forward,
                                       const engine::Vector3& up = engine::Vector3(0, 1, 0)) {
    const float len = glm::length(forward);
    if (!(len > 1e-6f)) return engine::Quaternion(1, 0, 0, 0);
    const engine::Vector3 f = forward / len;
    const engine::Vector3 side = glm::cross(up, f);
    if (glm::length(side) < 1e-6f) {
        // Straight along up: tip forward over the x axis.
        return glm::angleAxis(f.y > 0 ? -glm::half_pi<float>() : glm::half_pi<float>(), engine::Vector3(1, 0, 0));
    }
    return glm::quatLookAtLH(f, up);
}

// a moved toward b by the fraction t (clamped to 0..1), the shorter way around the circle.
inline float LerpAngle(float a, float b, float t) { return a + engine::DeltaAngle(a, b) * engine::Clamp01(t); }

// x brought into [0, m) for any sign of x.
inline float Repeat(float x, float m) {
    float r = std::fmod(x, m);
    if (r < 0) r += m;
    if (r >= m) r = 0;
    return r;
}

}  // namespace BhvMath
