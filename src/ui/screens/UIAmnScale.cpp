/*
 * Builds an endless tween sequence around the pose recorded in Awake. Play waits through a delayed
 * call, StartBeats resets the pose and assembles one round, and Stop kills the tweens and restores
 * the pose. The delay and the sequence share the game object as their id, which lets Stop end
 * either one.
 */
#include "ui/screens/UIAmnScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"

using namespace engine;

void UIAmnScale::Awake() {
    initScale_ = transform()->localScale();
    initAngles_ = transform()->localEulerAngles();
    initPos_ = transform()->localPosition();
}

void UIAmnScale::OnEnable() {
    if (isRunOnEnable) Play();
}

void UIAmnScale::OnDisable() {
    if (mIsPlay) Stop();
}

void UIAmnScale::Play() {
    if (mIsPlay) return;
    // Rejected before mIsPlay is set, so Play can still start once the type has been corrected.
    if (scaleType != 0 && scaleType != 1) {
        Log::Warning("UIAmnScale on " + name() + ": unknown scaleType " + std::to_string(scaleType));
        return;
    }
    mIsPlay = true;
    Ref<UIAmnScale> self = this;
    Tweens::DelayedCall(deltaPlayTime, [self] {
        if (self) self->StartBeats();
    }).SetId(gameObject());
}

void UIAmnScale::StartBeats() {
    Transform* t = transform();
    // Scaled from the recorded size, not the current one, so rounds do not add up: 1 becomes 1.1
    // at the default offset.
    const Vector3 up = initScale_ * (1.f + scaleRateOffset);
    const auto scale = [&](const Vector3& to) { return DOScale(t, to, runTime).SetEase(Ease::InSine); };
    t->SetLocalScale(initScale_);
    t->SetLocalEulerAngles(initAngles_);
    t->SetLocalPosition(initPos_);

    seq = Tweens::Sequence().SetId(gameObject());
    if (scaleType == 0) {
        seq.Append(scale(up)).Append(scale(initScale_)).Append(scale(up)).Append(scale(initScale_));
    } else {
        const auto turn = [&](float dz) {
            return DOLocalRotate(t, initAngles_ + Vector3(0, 0, dz), runTime, RotateMode::Fast);
        };
        const auto move = [&](const Vector3& to) { return DOLocalMove(t, to, runTime); };
        const Vector3 left = initPos_ + Vector3(-posOffset.x, posOffset.y, posOffset.z);
        const Vector3 right = initPos_ + posOffset;
        // With rotateOffset 10 the object tilts 5 degrees one way, returns, then tilts 5 the other
        // way.
        const float half = rotateOffset / 2.f;
        seq.Append(scale(up)).Join(turn(half)).Join(move(left));
        seq.Append(scale(initScale_)).Join(turn(0)).Join(move(initPos_));
        seq.Append(scale(up)).Join(turn(-half)).Join(move(right));
        seq.Append(scale(initScale_)).Join(turn(0)).Join(move(initPos_));
    }
    // A loop count of -1 repeats without end. By default a round takes four steps of 0.1 s plus a
    // 2 s pause, 2.4 s in all.
    seq.AppendInterval(deltaTime).SetLoops(-1);
    mIsAct = true;
}

void UIAmnScale::Stop() {
    mIsPlay = false;
    mIsAct = false;
    DOKill(gameObject());
    seq = {};
    // A beat cut short would leave the object enlarged or tilted.
    Transform* t = transform();
    t->SetLocalScale(initScale_);
    t->SetLocalEulerAngles(initAngles_);
    t->SetLocalPosition(initPos_);
}
