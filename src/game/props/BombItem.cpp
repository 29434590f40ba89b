/*
 * Merges two touching line bombs into a cross bomb and cleans up effects when a bomb is pooled. A
 * contact marks both props as dead, then MoveAct slides each to the point halfway between them.
 * When a slide completes, its prop is recycled, and one of the two slides also creates the new
 * bomb.
 */
#include "game/props/BombItem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/level/GameCtrl.h"
#include "game/props/BhvParticle.h"
#include "game/props/PropCtrl.h"
#include "services/pool/EasyPoolMgr.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr float kMergeTime = 0.2f;
// The scale at the end of the slide, not a factor applied to the current one.
constexpr float kMergeScale = 0.85f;

// Returns null for a missing object, one without a prop, a dead prop or another prop type, so the
// caller needs a single check.
PropItem* LiveLineBomb(GameObject* g) {
    auto* p = g ? g->GetComponent<PropItem>() : nullptr;
    return p && !p->isDie() && p->propType == E_PropType::Bomb_line ? p : nullptr;
}

}  // namespace

void BombItem::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (isDie() || propType != E_PropType::Bomb_line || !PropCtrl::I().isEnableSynthesisBigBomb) return;
    GameObject* other = collision.gameObject();
    PropItem* otherProp = LiveLineBomb(other);
    if (!otherProp || otherProp == this) return;
    // Both receive the contact: marking both here leaves nothing for the second report.
    SetIsDie(true);
    otherProp->SetIsDie(true);
    // Bombs at (0, 0) and (2, 1) meet at (1, 0.5).
    const Vector3 meet = (transform()->position() + other->transform()->position()) * 0.5f;
    MoveAct(transform(), meet, false);
    // Just one of the two calls passes true, so a pair yields a single cross bomb.
    MoveAct(other->transform(), meet, true);
}

void BombItem::MoveAct(engine::Transform* trsTarget, Vector3 posTarget, bool isGenerate) {
    if (!trsTarget) return;
    GameObject* target = trsTarget->gameObject();
    // As a trigger the bomb no longer pushes or is blocked by what it slides through. With gravity
    // and velocity at zero, the tween alone moves it.
    if (auto* collider = target->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(true);
    if (auto* body = target->GetComponent<engine::Rigidbody2D>()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
    Ref<GameObject> ref(target);
    engine::Tweens::Sequence()
        .Append(engine::DOMove(trsTarget, posTarget, kMergeTime).SetEase(engine::Ease::InOutSine))
        .Join(engine::DOScale(trsTarget, Vector3(kMergeScale, kMergeScale, kMergeScale), kMergeTime))
        // Destroyed with the board (a level reset), the merge ends without its bomb.
        .SetTarget(target)
        .OnComplete([ref, posTarget, isGenerate] {
            if (isGenerate) GameCtrl::I().GeneratePropByType(E_PropType::Bomb_cross, posTarget);
            // The target is looked up again, because it may be gone by the time the slide ends.
            GameObject* g = ref.Get();
            if (auto* prop = g ? g->GetComponent<PropItem>() : nullptr) PropCtrl::I().RecycleProp(prop);
        });
}

void BombItem::OnRecyclePut() {
    // Collected before anything is returned, since a return may change the hierarchy being walked.
    // The references turn empty if an effect is destroyed on the way.
    std::vector<Ref<GameObject>> playing;
    for (BhvParticle* fx : gameObject()->GetComponentsInChildren<BhvParticle>(true)) {
        // Without a pool name there is no pool to give the effect back to; the bomb's own object
        // is skipped because it is itself being returned.
        if (fx->gameObject() != gameObject() && !fx->mPoolName.empty()) playing.emplace_back(fx->gameObject());
    }
    for (const Ref<GameObject>& r : playing) {
        GameObject* g = r.Get();
        if (!g) continue;
        EasyPoolMgr::Return(g->GetComponent<BhvParticle>()->mPoolName, g);
    }
}
