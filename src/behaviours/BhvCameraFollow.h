#pragma once
// A camera rig that trails a target: it eases toward the target's position plus an offset
// turned with the target's heading, and either looks at the target or eases toward a default
// pitch and roll with the target's heading.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class BhvCameraFollow : public engine::Component {
public:
    JJ_COPYABLE(BhvCameraFollow)

    bool followAtStart = true;
    // Offset from the target, in the target's heading.
    engine::Vector3 pinOffset{0, 0, 0};
    engine::Vector3 defaultRotation{0, 0, 0};
    engine::Ref<engine::Transform> followTarget;
    bool isLookAt = false;
    float followLerpSpeed = 2.f;
    float followLerpSpeedPlus = 1.f;
    bool isFollow = false;

    // The rig keeps its pinOffset: `offset` is accepted for callers but not stored.
    void Follow(engine::Transform* target, const engine::Vector3& offset);
    void UnFollow();
    // Jumps to the wanted position at once.
    void ForceSetPostion();
    // Looks at the target for `time` seconds.
    void SetLookAtDelay(float time);
    // Turns and moves five times as fast for `time` seconds.
    void SetRotateSpeedUp(float time);
    void SetLookAtDefault() { isLookAt = false; }
    void SetRotateLerpDefault() { followLerpSpeedPlus = 1.f; }

    // Where the rig wants to be for the current target.
    engine::Vector3 WantedPosition() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    float TargetHeading() const;
};
