/*
 * Builds the motions as coroutines around one shared sequence, Timed, which takes a start step and
 * a tween step as lambdas. The public methods differ mainly in those lambdas, in the records they
 * need and in whether the object is hidden during the delay. Records are kept in maps by instance
 * id and have to be made before a motion displaces the object, since the motions by record end at
 * the recorded state. The tag flights follow their own coroutine, BezierFlight, which borrows from
 * a pool through FlyTag and gives the tag back at the end.
 */
#include "game/props/AmnCommon.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/MyRandom.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "services/pool/EasyPoolMgr.h"

using engine::Component;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vector3;

namespace {

// The records a motion by record reads.
enum Need : int { kNoRecord = 0, kNeedPos = 1, kNeedScale = 2 };

// What the two steps of a motion receive. Motions without records leave it at these defaults, and
// their steps ignore it.
struct Start {
    Vector3 pos{0};
    Vector3 scale{1};
};

using Step = std::function<void(Component&, const Start&)>;

// True when at least one record asked for is absent. The needs are bits, so 1 | 2 = 3 asks for
// position and scale together.
bool Missing(const Transform* trs, int need) {
    const AmnCommon& amn = AmnCommon::I();
    return ((need & kNeedPos) && !amn.HasPos(trs)) || ((need & kNeedScale) && !amn.HasScale(trs));
}

// The three phases every motion shares: the start state at once (hiding the object if asked),
// the delay, then the tweens (showing the object again first).
Routine Timed(Ref<Component> target, int need, std::string missingText, bool hide, float dt, Step setStart,
              Step startTweens) {
    // An empty target ends the routine before either step runs. The check returns after each wait
    // below, because the object can be destroyed while the routine is suspended.
    if (!target) co_return;
    if (need != kNoRecord) {
        // The cast is unchecked: a need other than kNoRecord may be passed only with a Transform
        // as target, as the motions by record do.
        auto* trs = static_cast<Transform*>(target.Get());
        if (Missing(trs, need)) {
            engine::Log::Error(missingText + trs->gameObject()->name());
            // The frame gives other code a chance to make the record. Nothing is tested again
            // afterwards, because the lookups below fall back to current values.
            co_await engine::NextFrame();
            if (!target) co_return;
        }
    }
    // Has to be filled before setStart runs: the fallback values are the object's current ones,
    // and after setStart they would be the displaced state, which the tweens would then take as
    // their end.
    Start start;
    if (need != kNoRecord) {
        auto* trs = static_cast<Transform*>(target.Get());
        const AmnCommon& amn = AmnCommon::I();
        start.pos = amn.GetInitLocalPos(trs);
        auto it = amn.mScale.find(trs->gameObject()->GetInstanceID());
        start.scale = it != amn.mScale.end() ? it->second : trs->localScale();
    }
    setStart(*target, start);
    // Comes after setStart, so the object is already in its start state when it is shown again.
    // Without a delay it goes inactive and active again in the same step.
    if (hide) target->gameObject()->SetActive(false);
    if (dt > 0) {
        co_await engine::Wait(dt);
        if (!target) co_return;
    }
    if (hide) target->gameObject()->SetActive(true);
    startTweens(*target, start);
}

// Unchecked as well; used only in steps whose Timed call was given a Transform.
Transform& AsTransform(Component& c) { return static_cast<Transform&>(c); }

template <class T>
Ref<Component> Checked(T* target, const char* op) {
    // Logged when the motion is created, with the method's name. The empty Ref still yields a
    // routine the caller can start, which ends at Timed's first check.
    if (!target) engine::Log::Warning(std::string("AmnCommon.") + op + ": no target");
    return Ref<Component>(target);
}

// Alpha of an image's or a text's colour, the colour kept.
template <class G>
Routine FadeGraphic(G* g, const char* op, float begin, float end, float t, engine::Ease ease, float dt, bool hide) {
    // G has to be a Component with SetAlpha and a DOFade overload, since the steps cast back to
    // it. op is used only during this call and is not kept by the routine.
    return Timed(
        Checked(g, op), kNoRecord, {}, hide, dt,
        [begin](Component& c, const Start&) { static_cast<G&>(c).SetAlpha(begin); },
        [end, t, ease](Component& c, const Start&) { engine::DOFade(&static_cast<G&>(c), end, t).SetEase(ease); });
}

Vector3 ControlPoint(const Vector3& init, const Vector3& begin, const Vector3& aim) {
    // Each axis draws its own factor, so the control points leave the straight line. A factor
    // above 1 overshoots the aim: with begin.y 20, aim.y 220 and r2 = 1.3, y is 200 * 1.3 + 20 =
    // 280.
    const float r1 = VellUtils::MyRandom::Range(0.5f, 1.3f);
    const float r2 = VellUtils::MyRandom::Range(0.5f, 1.3f);
    return {(aim.x - begin.x) * r1 + init.x, (aim.y - begin.y) * r2 + begin.y, 0};
}

Vector3 Bezier(const Vector3& p0, const Vector3& c1, const Vector3& c2, const Vector3& p3, float s) {
    // The four weights add up to 1: s = 0 gives p0, s = 1 gives p3, and s = 0.5 weighs the points
    // 1/8, 3/8, 3/8 and 1/8. z is cleared to keep the path flat.
    const float u = 1 - s;
    Vector3 p = u * u * u * p0 + 3 * u * u * s * c1 + 3 * u * s * s * c2 + s * s * s * p3;
    p.z = 0;
    return p;
}

Routine BezierFlight(Ref<engine::GameObject> tag, Vector3 init, Vector3 begin, Vector3 aim, E_CoinType type) {
    if (!tag) co_return;
    Vector3 c1 = ControlPoint(init, begin, aim);
    Vector3 c2 = ControlPoint(init, begin, aim);
    // Puts the control point nearer to begin in x first, so the curve is drawn to the closer one
    // before the farther one.
    if (std::fabs(c1.x - begin.x) > std::fabs(c2.x - begin.x)) std::swap(c1, c2);

    tag->transform()->SetPosition(init);
    engine::DOMove(tag->transform(), begin, 0.4f);
    // As long as the move above. The curve starts at begin, so launching it earlier would have two
    // tweens setting the position at once.
    co_await engine::Wait(0.4);
    if (!tag) co_return;

    // s runs with the flight's own time, 0 to 1 over the second.
    engine::Tweens::Float(0, 1, 1.f,
                          [tag, begin, c1, c2, aim](float s) {
                              // The tween can outlive the tag, so the Ref is resolved on each
                              // update instead of keeping a raw pointer.
                              if (engine::GameObject* g = tag.Get()) g->transform()->SetPosition(Bezier(begin, c1, c2, aim, s));
                          })
        .SetEase(engine::Ease::Linear)
        .SetId(tag.Get());
    // Leaves 0.1 s beyond the one-second tween, so the curve has ended before the tag goes back to
    // the pool.
    co_await engine::Wait(1.1);
    if (!tag) co_return;
    EasyPoolMgr::Return(PoolNameOf(type), tag.Get());
}

}  // namespace

// ---------------------------------------------------------------- records

void AmnCommon::RecordInitLocalPos(Transform* trs) {
    // try_emplace leaves an existing entry alone, so recording again during a motion cannot
    // replace the initial position with a displaced one.
    if (trs) mPos.try_emplace(trs->gameObject()->GetInstanceID(), trs->localPosition());
}

void AmnCommon::RecordInitLocalRotation(Transform* trs) {
    if (trs) mRotation.try_emplace(trs->gameObject()->GetInstanceID(), trs->localEulerAngles());
}

void AmnCommon::RecordInitLocalScale(Transform* trs) {
    if (trs) mScale.try_emplace(trs->gameObject()->GetInstanceID(), trs->localScale());
}

void AmnCommon::RecordInitTransformInformation(Transform* trs) {
    RecordInitLocalPos(trs);
    RecordInitLocalRotation(trs);
    RecordInitLocalScale(trs);
}

bool AmnCommon::HasPos(const Transform* trs) const {
    return trs && mPos.count(trs->gameObject()->GetInstanceID()) > 0;
}

bool AmnCommon::HasScale(const Transform* trs) const {
    return trs && mScale.count(trs->gameObject()->GetInstanceID()) > 0;
}

Vector3 AmnCommon::GetInitLocalPos(Transform* trs) const {
    if (!trs) return Vector3(0);
    auto it = mPos.find(trs->gameObject()->GetInstanceID());
    // The fallback is not stored, so a later call can give another value once the object has
    // moved.
    return it != mPos.end() ? it->second : trs->localPosition();
}

Vector3 AmnCommon::GetPosOffset(Transform* trsFrom, Transform* trsTo) const {
    // HasPos is false for null too, so both at() lookups below have an entry to find.
    if (!HasPos(trsFrom) || !HasPos(trsTo)) return Vector3(0);
    return mPos.at(trsTo->gameObject()->GetInstanceID()) - mPos.at(trsFrom->gameObject()->GetInstanceID());
}

// ---------------------------------------------------------------- timed motions

Routine AmnCommon::MoveLocal(Transform* trs, Vector3 posBegin, Vector3 posEnd, float t, Ease ease, float dt) {
    // The steps run inside the routine, possibly after this call has returned, so the lambdas
    // capture their values by copy. The same holds for the motions below.
    return Timed(
        Checked(trs, "MoveLocal"), kNoRecord, {}, true, dt,
        [posBegin](Component& c, const Start&) { AsTransform(c).SetLocalPosition(posBegin); },
        [posEnd, t, ease](Component& c, const Start&) { engine::DOLocalMove(&AsTransform(c), posEnd, t).SetEase(ease); });
}

Routine AmnCommon::MoveLocalOffsetByRecord(Transform* trs, Vector3 posOffset, float t, Ease ease, float dt,
                                           Callback call) {
    // With a record of (100, 0, 0) and an offset of (0, -50, 0), the object starts at (100, -50,
    // 0) and ends at (100, 0, 0).
    return Timed(
        Checked(trs, "MoveLocalOffsetByRecord"), kNeedPos, "not containsNodePos == ", true, dt,
        [posOffset](Component& c, const Start& s) { AsTransform(c).SetLocalPosition(s.pos + posOffset); },
        [t, ease, call](Component& c, const Start& s) {
            auto tw = engine::DOLocalMove(&AsTransform(c), s.pos, t).SetEase(ease);
            // Calling an empty std::function throws, so a callback is attached only when one was
            // given.
            if (call) tw.OnComplete(call);
        });
}

Routine AmnCommon::ScaleLocal(Transform* trs, Vector3 scaleBegin, Vector3 scaleEnd, float t, Ease ease, float dt,
                              bool isActive, Callback call) {
    // isActive is passed on as Timed's hide flag. With false, the object's active state is left
    // alone and it waits out the delay at scaleBegin.
    return Timed(
        Checked(trs, "ScaleLocal"), kNoRecord, {}, isActive, dt,
        [scaleBegin](Component& c, const Start&) { AsTransform(c).SetLocalScale(scaleBegin); },
        [scaleEnd, t, ease, call](Component& c, const Start&) {
            auto tw = engine::DOScale(&AsTransform(c), scaleEnd, t).SetEase(ease);
            if (call) tw.OnComplete(call);
        });
}

Routine AmnCommon::ScaleLocalOffsetByRecord(Transform* trs, float scaleRate, float t, Ease ease, float dt,
                                            Callback call) {
    // A recorded scale of 1.2 with scaleRate 0.5 starts at 0.6 and grows back to 1.2.
    return Timed(
        Checked(trs, "ScaleLocalOffsetByRecord"), kNeedScale, "not containsNodeScale == ", true, dt,
        [scaleRate](Component& c, const Start& s) { AsTransform(c).SetLocalScale(s.scale * scaleRate); },
        [t, ease, call](Component& c, const Start& s) {
            auto tw = engine::DOScale(&AsTransform(c), s.scale, t).SetEase(ease);
            if (call) tw.OnComplete(call);
        });
}

Routine AmnCommon::MoveScaleLocal(Transform* trs, Vector3 posBegin, Vector3 posEnd, Vector3 scaleBegin,
                                  Vector3 scaleEnd, float t, Ease ease, float dt) {
    return Timed(
        Checked(trs, "MoveScaleLocal"), kNoRecord, {}, true, dt,
        [posBegin, scaleBegin](Component& c, const Start&) {
            AsTransform(c).SetLocalPosition(posBegin);
            AsTransform(c).SetLocalScale(scaleBegin);
        },
        [posEnd, scaleEnd, t, ease](Component& c, const Start&) {
            // Two separate tweens that share duration and ease and start together, so position and
            // scale stay in step.
            engine::DOLocalMove(&AsTransform(c), posEnd, t).SetEase(ease);
            engine::DOScale(&AsTransform(c), scaleEnd, t).SetEase(ease);
        });
}

Routine AmnCommon::MoveScaleLocalByRecord(Transform* trs, Vector3 posOffset, float scaleRate, float t, Ease ease,
                                          float dt) {
    // Either record missing triggers the one-frame wait; a record that is present is still used as
    // it is.
    return Timed(
        Checked(trs, "MoveScaleLocalByRecord"), kNeedPos | kNeedScale, "not containsNodePos == ", true, dt,
        [posOffset, scaleRate](Component& c, const Start& s) {
            AsTransform(c).SetLocalScale(s.scale * scaleRate);
            AsTransform(c).SetLocalPosition(s.pos + posOffset);
        },
        [t, ease](Component& c, const Start& s) {
            engine::DOScale(&AsTransform(c), s.scale, t).SetEase(ease);
            engine::DOLocalMove(&AsTransform(c), s.pos, t).SetEase(ease);
        });
}

Routine AmnCommon::FadeCanvasGroup(engine::CanvasGroup* cg, float opacityBegin, float opacityEnd, float t, Ease ease,
                                   float dt, Callback call) {
    using engine::CanvasGroup;
    // Not hidden, so the group sits at opacityBegin during the delay.
    return Timed(
        Checked(cg, "FadeCanvasGroup"), kNoRecord, {}, false, dt,
        [opacityBegin](Component& c, const Start&) { static_cast<CanvasGroup&>(c).SetAlpha(opacityBegin); },
        [opacityEnd, t, ease, call](Component& c, const Start&) {
            auto tw = engine::DOFade(&static_cast<CanvasGroup&>(c), opacityEnd, t).SetEase(ease);
            if (call) tw.OnComplete(call);
        });
}

Routine AmnCommon::FadeText(engine::Text* text, float opacityBegin, float opacityEnd, float t, Ease ease, float dt) {
    return FadeGraphic(text, "FadeText", opacityBegin, opacityEnd, t, ease, dt, false);
}

Routine AmnCommon::FadeImage(engine::Image* img, float opacityBegin, float opacityEnd, float t, Ease ease, float dt) {
    return FadeGraphic(img, "FadeImage", opacityBegin, opacityEnd, t, ease, dt, false);
}

Routine AmnCommon::FadeImageWithActive(engine::Image* img, float opacityBegin, float opacityEnd, float t, Ease ease,
                                       float dt) {
    // Hiding deactivates the image's whole object, so whatever lies below it disappears for the
    // delay as well.
    return FadeGraphic(img, "FadeImageWithActive", opacityBegin, opacityEnd, t, ease, dt, true);
}

// ---------------------------------------------------------------- reward effects

void AmnCommon::FlyTag(int flyNum, Vector3 posW_begin, Vector3 posW_end, Transform* trsParent,
                       engine::Vector2 pos_random, Component* actor, E_CoinType type, float localScale) {
    // Checked before a tag is taken: the flight routine is what returns a tag to its pool, and it
    // needs an active host to run on.
    if (!actor || !actor->isActiveAndEnabled()) {
        engine::Log::Error("AmnCommon.FlyTag: no active actor to run the flights on");
        return;
    }
    const Vector3 begin(posW_begin.x, posW_begin.y, 0);
    const Vector3 end(posW_end.x, posW_end.y, 0);
    for (int i = 0; i < flyNum; ++i) {
        engine::GameObject* tag = EasyPoolMgr::TryTake(PoolNameOf(type));
        if (!tag) {
            // Ends the loop, not the call: flights already started go on, and the sound below
            // still plays.
            engine::Log::Error(std::string("AmnCommon.FlyTag: no pool ") + PoolNameOf(type));
            break;
        }
        tag->transform()->SetParent(trsParent);
        // Set after the parent, so this is the local scale that remains whatever the re-parenting
        // did to it.
        tag->transform()->SetLocalScale(Vector3(localScale));
        // Half the range to either side: pos_random.x = 80 gives a dx between -40 and 40. The
        // flights share one starting point and scatter to these offsets before they curve towards
        // the end.
        const float dx = VellUtils::MyRandom::Range(-pos_random.x / 2, pos_random.x / 2);
        const float dy = VellUtils::MyRandom::Range(-pos_random.y / 2, pos_random.y / 2);
        actor->StartRoutine(ActBezier(tag, begin, begin + Vector3(dx, dy, 0), end, type));
    }
    AudioManager::Instance()->Play(E_AudioType::CoinFly, 1.f, true);
}

Routine AmnCommon::ActBezier(engine::GameObject* n_tag, Vector3 posW_init, Vector3 posW_begin, Vector3 pos_aim,
                             E_CoinType type) {
    // Only warns; the empty Ref makes BezierFlight end at its first check.
    if (!n_tag) engine::Log::Warning("AmnCommon.ActBezier: no tag");
    return BezierFlight(Ref<engine::GameObject>(n_tag), posW_init, posW_begin, pos_aim, type);
}

float AmnCommon::ActSigned(Transform* trsTag) {
    if (!trsTag) {
        engine::Log::Warning("AmnCommon.ActSigned: no tag");
        return 0;
    }
    trsTag->gameObject()->SetActive(true);
    // The current state is read before the jump because it is where the tweens end, so the tag has
    // to be in its resting place when this is called.
    const Vector3 p = trsTag->position();
    const Vector3 s = trsTag->localScale();
    trsTag->SetPosition(p + Vector3(-36, 100, 0));
    trsTag->SetLocalScale(s * 2.5f);
    engine::DOMove(trsTag, p, kSignedTime).SetEase(Ease::OutQuart);
    engine::DOScale(trsTag, s, kSignedTime).SetEase(Ease::OutQuart);
    // Returned at once, while the tweens are still running, so a caller can time what follows the
    // stamp.
    return kSignedTime;
}
