#pragma once
// Canned motions for scene and UI objects. AmnCommon remembers objects' initial local position,
// rotation and scale (the first record of an object wins; records are never removed) and makes
// timed sequences that put an object in a start state, wait a delay, then tween it to an end
// state (often its recorded one). It also throws reward tags along random cubic Bezier curves
// (FlyTag) and stamps a tag in (ActSigned).
//
// Each motion returns a Routine for the caller to start on one of its own components:
//     host->StartRoutine(AmnCommon::I().ScaleLocalOffsetByRecord(trs, 0.8f, 0.4f, Ease::OutBack, 0.001f));
// Motions that hide their object during the delay deactivate it, so the host must not be on that
// object or below it (a routine stops with its host's object).
#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "game/props/E_CoinType.h"
#include "services/Singleton.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

class AmnCommon : public VellUtils::Singleton<AmnCommon> {
public:
    using Vector3 = engine::Vector3;
    using Ease = engine::Ease;
    using Callback = std::function<void()>;

    // Records by the object's instance id.
    std::unordered_map<int, Vector3> mPos;
    std::unordered_map<int, Vector3> mScale;
    std::unordered_map<int, Vector3> mRotation;

    // ---- records ----
    void RecordInitLocalPos(engine::Transform* trs);
    void RecordInitLocalRotation(engine::Transform* trs);
    void RecordInitLocalScale(engine::Transform* trs);
    // Position, rotation and scale, in that order.
    void RecordInitTransformInformation(engine::Transform* trs);
    // The recorded local position, or the current one when none is recorded.
    Vector3 GetInitLocalPos(engine::Transform* trs) const;
    // Recorded position of trsTo minus that of trsFrom; zero unless both are recorded.
    Vector3 GetPosOffset(engine::Transform* trsFrom, engine::Transform* trsTo) const;
    bool HasPos(const engine::Transform* trs) const;
    bool HasScale(const engine::Transform* trs) const;

    // ---- timed motions (t: tween seconds, dt: delay seconds) ----
    // A motion by record whose record is missing logs "not containsNodePos == <name>" (position)
    // or "not containsNodeScale == <name>" (scale), waits one frame and goes on with the record
    // made by then, or else with the object's current value.
    // Hidden during the delay.
    engine::Routine MoveLocal(engine::Transform* trs, Vector3 posBegin, Vector3 posEnd, float t, Ease ease, float dt);
    // From the recorded position + posOffset to the recorded position; hidden during the delay.
    engine::Routine MoveLocalOffsetByRecord(engine::Transform* trs, Vector3 posOffset, float t, Ease ease, float dt,
                                            Callback call = {});
    // Hidden during the delay only when isActive.
    engine::Routine ScaleLocal(engine::Transform* trs, Vector3 scaleBegin, Vector3 scaleEnd, float t, Ease ease,
                               float dt, bool isActive = true, Callback call = {});
    // From the recorded scale x scaleRate to the recorded scale; hidden during the delay.
    engine::Routine ScaleLocalOffsetByRecord(engine::Transform* trs, float scaleRate, float t, Ease ease, float dt,
                                             Callback call = {});
    // Position and scale together; hidden during the delay.
    engine::Routine MoveScaleLocal(engine::Transform* trs, Vector3 posBegin, Vector3 posEnd, Vector3 scaleBegin,
                                   Vector3 scaleEnd, float t, Ease ease, float dt);
    // Both from their records (offset, rate) back to the records; hidden during the delay.
    engine::Routine MoveScaleLocalByRecord(engine::Transform* trs, Vector3 posOffset, float scaleRate, float t,
                                           Ease ease, float dt);
    // The fades change only the alpha. Not hidden, except FadeImageWithActive.
    engine::Routine FadeCanvasGroup(engine::CanvasGroup* cg, float opacityBegin, float opacityEnd, float t, Ease ease,
                                    float dt, Callback call = {});
    engine::Routine FadeText(engine::Text* text, float opacityBegin, float opacityEnd, float t, Ease ease, float dt);
    engine::Routine FadeImage(engine::Image* img, float opacityBegin, float opacityEnd, float t, Ease ease, float dt);
    engine::Routine FadeImageWithActive(engine::Image* img, float opacityBegin, float opacityEnd, float t, Ease ease,
                                        float dt);

    // ---- reward effects ----
    // Throws flyNum tags of the pool of `type` from around posW_begin (random offsets within
    // pos_random) to posW_end, as children of trsParent at uniform scale localScale, each flight
    // hosted by actor; then plays "CoinFly" once (not restarted while it plays).
    void FlyTag(int flyNum, Vector3 posW_begin, Vector3 posW_end, engine::Transform* trsParent,
                engine::Vector2 pos_random, engine::Component* actor, E_CoinType type, float localScale);
    // One tag: from posW_init to posW_begin in 0.4 s, then 1 s along a cubic Bezier curve to
    // pos_aim through two random control points; back to its pool 1.1 s after the flight began.
    engine::Routine ActBezier(engine::GameObject* n_tag, Vector3 posW_init, Vector3 posW_begin, Vector3 pos_aim,
                              E_CoinType type);
    // Stamps the tag in: from its position + (-36, 100) at 2.5 times its scale back to both in
    // 0.35 s (out-quart). Returns the duration, 0.35 (0 without a tag).
    float ActSigned(engine::Transform* trsTag);

    static constexpr float kSignedTime = 0.35f;

private:
    friend class VellUtils::Singleton<AmnCommon>;
    AmnCommon() = default;
};
