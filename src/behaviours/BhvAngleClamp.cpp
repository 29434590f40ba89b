#include "behaviours/BhvAngleClamp.h"

#include "behaviours/BhvMath.h"
#include "engine/core/Transform.h"

float BhvAngleClamp::WrapAngle(float value) {
    const float a = BhvMath::Repeat(value, 360.f);
    return a > 180.f ? a - 360.f : a;
}

void BhvAngleClamp::LateUpdate() {
    if (clampData.empty()) return;
    engine::Vector3 angles = transform()->localEulerAngles();
    for (const ClampData& c : clampData) {
        float& a = c.axis == ClampAxis::X ? angles.x : c.axis == ClampAxis::Z ? angles.z : angles.y;
        a = WrapAngle(a);
        // Lower bound first, as reversed limits in scene data must not be undefined behaviour.
        if (a < c.clampStart) a = c.clampStart;
        else if (a > c.clampEnd) a = c.clampEnd;
    }
    transform()->SetLocalEulerAngles(angles);
}
