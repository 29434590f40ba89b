/*
 * Steps toward targetPos each frame while running. MoveToObject and MoveTo pick the goal and start
 * the run; Update refreshes targetPos from the object before measuring the distance. When there is
 * no object to read, the last targetPos stays the goal.
 */
#include "behaviours/BhvMoveTo.h"

#include <algorithm>

#include "behaviours/BhvMath.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

void BhvMoveTo::setSpeed(float newSpeed, float newSpeedMax, float accel) {
    speed = newSpeed;
    speedMax = newSpeedMax;
    acceleration = accel;
}

void BhvMoveTo::MoveToObject(engine::GameObject* target) {
    targetObject = target;
    _isRunning = true;
}

void BhvMoveTo::MoveTo(const engine::Vector3& position) {
    targetPos = position;
    targetObject.Reset();
    _isRunning = true;
}

void BhvMoveTo::UpdateTarget() {
    if (engine::GameObject* t = targetObject.Get()) targetPos = t->transform()->position();
}

void BhvMoveTo::Start() {
    if (activeAtStart) _isRunning = true;
}

void BhvMoveTo::Update() {
    if (!_isRunning) return;
    const float dt = engine::Time::deltaTime();
    UpdateTarget();
    // Mathf-style clamp (no precondition on the bounds).
    speed = std::min(std::max(speed + dt * acceleration, 0.f), speedMax);

    engine::Transform* t = transform();
    const engine::Vector3 pos = t->position();
    const float d = glm::distance(pos, targetPos);
    if (d < closeLimitRange) {
        // Cleared before the events fire, so a handler that calls MoveTo can start a new run.
        if (!followForever) _isRunning = false;
        OnComplete();
    }
    if (dt != 0 && speed != 0) {
        const float step = dt * speed;
        // A step that would overshoot lands on the goal: 0.3 away with a step of 0.5 ends exactly
        // there.
        t->SetPosition(d <= step ? targetPos : pos + (targetPos - pos) / d * step);
        if (isRotateToTarget) {
            const engine::Vector3 look = targetPos - t->position();
            if (glm::length(look) > 1e-6f) t->SetRotation(BhvMath::LookRotation(look));
        }
    }
}
