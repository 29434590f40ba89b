/*
 * Shows a task's progress by driving the animator's speed: SetProgress starts the playback, Update
 * polls it and stops it at the target, and RefreshColor rewinds the cup for the next task.
 */
#include "game/level/CupItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

void Tint(engine::Transform* t, const engine::Color& c) {
    if (!t) return;
    if (auto* sprite = t->gameObject()->GetComponent<engine::SpriteRenderer>()) sprite->color = c;
}

}  // namespace

void CupItem::Awake() {
    mAor = gameObject()->GetComponent<engine::Animator>();
    if (!mAor) engine::Log::Warning("CupItem " + name() + " has no Animator");
}

void CupItem::Start() {
    if (mAor) mAor->speed = 0;
}

void CupItem::RefreshColor(const engine::Color& colorWater, const engine::Color& colorSurface) {
    if (engine::Animator* a = mAor.Get(); a && a->runtimeAnimatorController) {
        const auto clips = a->runtimeAnimatorController->animationClips();
        for (const auto& state : a->runtimeAnimatorController->states) {
            if (!clips.empty() && state.clip == clips.front()) {
                // The fill state is found through the controller's first clip; playing it from
                // time 0 rewinds the water.
                a->Play(state.name, 0, 0.f);
                break;
            }
        }
        // A rise left over from the last level must not refill the emptied cup.
        a->speed = 0;
        isDirty = false;
        mProgress = 0;
    }
    Tint(trsWater.Get(), colorWater);
    Tint(trsSurface.Get(), colorSurface);
}

void CupItem::SetProgress(float p) {
    mProgress = p;
    isDirty = true;
    if (mAor) mAor->speed = kFillSpeed;
}

void CupItem::Update() {
    if (!isDirty || !mAor) return;
    // Polled per frame, so the water stops on the first frame at or past the target: a one-second
    // clip at speed 0.3 reaches 0.6 after about 2 seconds.
    if (mAor->GetCurrentAnimatorStateInfo(0).normalizedTime >= mProgress) {
        isDirty = false;
        mAor->speed = 0;
    }
}
