/*
 * Eases a rig toward its target in LateUpdate, or jumps there through ForceSetPostion; both take
 * the place from WantedPosition. Awake registers two reset handlers by name, and the timed modes
 * call them later through Invoke. Awake therefore has to run before those delays end.
 */
#include "behaviours/BhvCameraFollow.h"

#include <cmath>

#include "behaviours/BhvMath.h"
#include "engine/core/Engine.h"

using engine::Vector3;

void BhvCameraFollow::Awake() {
    // The handler names must match the strings passed to Invoke below.
    RegisterHandler("SetLookAtDefault", std::function<void()>([this] { SetLookAtDefault(); }));
    RegisterHandler("SetRotateLerpDefault", std::function<void()>([this] { SetRotateLerpDefault(); }));
}

void BhvCameraFollow::Start() {
    if (followAtStart && followTarget) isFollow = true;
}

void BhvCameraFollow::Follow(engine::Transform* target, const Vector3& /*offset*/) {
    followTarget = target;
    isFollow = true;
}

void BhvCameraFollow::UnFollow() {
    followTarget.Reset();
    isFollow = false;
    // A later Follow does not bring the offset back; it has to be set again.
    pinOffset = Vector3(0);
}

float BhvCameraFollow::TargetHeading() const {
    return engine::EulerAngles(BhvMath::LookRotation(followTarget->forward())).y;
}

Vector3 BhvCameraFollow::WantedPosition() const {
    if (!followTarget) return transform()->position();
    // Only the heading turns the offset, so the target's pitch and roll do not swing the rig. At
    // heading 90 an offset of (0, 5, -10) becomes (-10, 5, 0).
    return followTarget->position() + engine::AngleAxis(TargetHeading(), Vector3(0, 1, 0)) * pinOffset;
}

void BhvCameraFollow::ForceSetPostion() {
    if (followTarget) transform()->SetPosition(WantedPosition());
}

void BhvCameraFollow::SetLookAtDelay(float time) {
    isLookAt = true;
    Invoke("SetLookAtDefault", time);
}

void BhvCameraFollow::SetRotateSpeedUp(float time) {
    followLerpSpeedPlus = 5.f;
    Invoke("SetRotateLerpDefault", time);
}

void BhvCameraFollow::LateUpdate() {
    if (!followTarget || !isFollow) return;
    engine::Transform* t = transform();
    const Vector3 wanted = WantedPosition();
    // With speed 2 and a 0.02 second frame k is 0.04, or 0.2 while sped up. Long frames can push
    // it past 1, hence the clamps where it is used.
    const float k = followLerpSpeed * followLerpSpeedPlus * engine::Time::deltaTime();
    if (isLookAt) {
        const Vector3 look = followTarget->position() - t->position();
        if (glm::length(look) > 1e-6f) t->SetRotation(BhvMath::LookRotation(look));
    } else {
        const Vector3 now = t->eulerAngles();
        t->SetEulerAngles(Vector3(BhvMath::LerpAngle(now.x, defaultRotation.x, k),
                                  BhvMath::LerpAngle(now.y, TargetHeading(), k),
                                  BhvMath::LerpAngle(now.z, defaultRotation.z, k)));
    }
    t->SetPosition(glm::mix(t->position(), wanted, engine::Clamp01(k)));
}
