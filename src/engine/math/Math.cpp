/*
 * Converts between degrees and quaternions and measures the shortest turn between two angles.
 */
#include "engine/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
// std::fmod keeps the sign, so -30 is lifted to 330. Results within 1e-4 of 360 become 0, so a
// rounding error just below zero does not read as 359.9999.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    // Decompose R = Ry * Rx * Rz.
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    const float r12 = m[2][1];  // row 1, col 2
    // r12 is -sin(x) in this order of rotation; the clamp keeps rounding from pushing std::asin
    // out of its domain.
    const float sx = std::clamp(-r12, -1.f, 1.f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);  // r02, r22
        z = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {
        // Gimbal lock: fold Z into Y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With x at 90 degrees only y - z can be recovered: Euler(90, 30, 10) comes back as (90,
        // 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);  // -r20, r00
        z = 0.f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

// From 350 to 10 the raw difference is -340, which becomes 20; exactly -180 becomes 180.
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

}  // namespace engine
