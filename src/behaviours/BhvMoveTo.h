#pragma once
// Moves its object toward a fixed point or another object at an accelerating, capped speed,
// optionally turning to face it; raises its finish events when close enough.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UIEvent.h"

class BhvMoveTo : public engine::Component {
public:
    JJ_COPYABLE(BhvMoveTo)

    engine::Ref<engine::GameObject> targetObject;
    engine::Vector3 targetPos{0, 0, 0};
    bool activeAtStart = false;
    float speed = 1.f;
    float speedMax = 1.f;
    // Speed gained per second.
    float acceleration = 0.f;
    bool isRotateToTarget = true;
    float closeLimitRange = 0.1f;
    // Keeps following after arriving (finish events then fire on every close frame).
    bool followForever = false;
    engine::UIEvent<> onFinishEvents;

    bool isRunning() const { return _isRunning; }
    void SetIsRunning(bool v) { _isRunning = v; }

    void setSpeed(float newSpeed, float newSpeedMax, float accel);
    // Follows that object and starts running.
    void MoveToObject(engine::GameObject* target);
    // Heads for a fixed point (forgetting any target object) and starts running.
    void MoveTo(const engine::Vector3& position);
    void Stop() { _isRunning = false; }
    // targetPos = the target object's position, if one is set.
    void UpdateTarget();
    void OnComplete() { onFinishEvents.Invoke(); }

    void Start() override;
    void Update() override;

private:
    bool _isRunning = false;
};
