// Tweeners on the engine: timing on virtual time, easing, delays, loops, relative and From
// values, rotations, punches, jumps, component accessors, ids, kills and destroyed targets.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFakes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Each test builds its own objects and moves the clock itself with Run or Frames, so nothing here
// waits for real time.
class Tweening : public jjtest::TweenTest {
protected:
    Transform* NewObject(const char* name = "obj") { return GameObject::Create(name)->transform(); }
};

TEST_F(Tweening, EndsExactlyAtItsDurationWithTheDefaultOutQuadEase) {
    Transform* t = NewObject();
    t->SetLocalPosition({0, -7.1f, 0});
    double completedAt = -1;
    DOLocalMoveX(t, 1.f, 1.f).OnComplete([&] { completedAt = Now(); });
    DOLocalMoveY(t, 3.3f, 1.f);  // start + (end - start) * 1 would miss 3.3 in float
    Run(0.5);
    // Out-quad at half time is 1 - 0.5^2 = 0.75.
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-4f);  // out-quad at half time
    Run(0.49);
    // At 0.99 s the tween is one frame short of its end, so a completion here would be too early.
    EXPECT_LT(completedAt, 0);
    Run(0.01);
    EXPECT_NEAR(completedAt, 1.0, 1e-6);
    EXPECT_EQ(t->localPosition(), Vector3(1, 3.3f, 0));

    // The new default applies to the tween made after it. Half way from 1 to 2 is 1.5 with the
    // linear ease, where out-quad would give 1.75.
    Tweens::SetDefaultEase(Ease::Linear);
    DOLocalMoveX(t, 2.f, 1.f);
    Run(0.5);
    EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-4f);
}

TEST_F(Tweening, SingleAxisTweensLeaveTheOtherAxesToOthers) {
    Transform* t = NewObject();
    t->SetPosition({1, 2, 3});
    // Two tweens drive one position at the same time. If either wrote back the whole vector from
    // its own start, it would undo the other's axis; z, which neither owns, must stay at 3.
    DOMoveX(t, 5.f, 0.5f).SetEase(Ease::Linear);
    DOMoveY(t, -2.f, 0.5f).SetEase(Ease::Linear);
    Run(0.25);
    EXPECT_NEAR(t->position().x, 3.f, 1e-4f);
    EXPECT_NEAR(t->position().y, 0.f, 1e-4f);
    EXPECT_EQ(t->position().z, 3.f);
    Run(0.25);
    EXPECT_EQ(t->position(), Vector3(5, -2, 3));
}

TEST_F(Tweening, AMadeDuringAFrameTweenMovesFromTheNextFrameAndShowsInLateUpdate) {
    // The component starts its tween from inside a frame's Update and notes the position in
    // LateUpdate, which shows where in the frame the tweens are advanced.
    struct Starter : Component {
        Tweener tw;
        float lateX = -1;
        void Update() override {
            // The frame check keeps the tween from being made again once it has finished and
            // become inactive.
            if (!tw.IsActive() && Time::frameCount() == 2) tw = DOLocalMoveX(transform(), 1.f, 0.05f).SetEase(Ease::Linear);
        }
        void LateUpdate() override { lateX = transform()->localPosition().x; }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    Frames(2, kDt);
    EXPECT_EQ(s->lateX, 0.f);  // made in frame 2, not moved in it
    Frames(1, kDt);
    EXPECT_NEAR(s->lateX, 0.2f, 1e-4f);  // moved by frame 3 before its LateUpdate
    // Frames 3 to 7 give five ticks of 10 ms, the whole 0.05 s; the frame that made the tween does
    // not count towards it.
    Frames(4, kDt);
    EXPECT_EQ(s->lateX, 1.f);  // 0.05 s after the frame that made it
    EXPECT_FALSE(s->tw.IsActive());
}

TEST_F(Tweening, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Transform* t = NewObject();
    int starts = 0;
    DOLocalMoveY(t, 200.f, 0.7f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Run(0.3);
    t->SetLocalPosition({0, 100, 0});  // moved during the delay: the tween starts from here
    // This brings the clock to 0.49 s, one frame before the delay is over, so the start callback
    // must not have run.
    Run(0.19);
    EXPECT_EQ(starts, 0);
    Run(0.01);
    EXPECT_EQ(starts, 1);
    // The tween starts exactly on this tick with no time to spend, so y is still the value it was
    // moved to.
    EXPECT_EQ(t->localPosition().y, 100.f);
    Run(0.35);
    EXPECT_EQ(starts, 1);
    // Half of the 0.7 s from 100 to 200 gives 150. Had the start been read when the tween was
    // made, it would be 100.
    EXPECT_NEAR(t->localPosition().y, 150.f, 1e-3f);
    Run(0.35);
    EXPECT_EQ(t->localPosition().y, 200.f);
}

TEST_F(Tweening, RelativeAndFromValues) {
    Transform* t = NewObject();
    t->SetLocalScale({2, 2, 2});
    // A relative end value is added to the start: (2, 2, 2) + (1, -1, 0) = (3, 1, 2).
    DOScale(t, Vector3(1, -1, 0), 0.2f).SetRelative();
    Transform* u = NewObject();
    // From replaces the start value and puts the object there during the call, so there is no
    // frame in which it shows at its old place.
    Tweener from = DOLocalMove(u, {0, 0, 0}, 0.2f).From(Vector3(0, -576, 0));
    EXPECT_EQ(u->localPosition(), Vector3(0, -576, 0));  // shown at once
    Run(0.1);
    EXPECT_GT(u->localPosition().y, -576.f);
    Run(0.1);
    EXPECT_EQ(t->localScale(), Vector3(3, 1, 2));
    EXPECT_EQ(u->localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(from.IsActive());
}

TEST_F(Tweening, RestartAndYoyoLoops) {
    struct Case {
        int loops;
        LoopType type;
        float at1_25;  // value 1.25 s in (linear, 0 -> 1 over 1 s)
        float end;
    } cases[] = {{3, LoopType::Restart, 0.25f, 1.f}, {2, LoopType::Yoyo, 0.75f, 0.f}, {3, LoopType::Yoyo, 0.75f, 1.f}};
    for (const Case& c : cases) {
        // Kind and loop count are packed into one number, so each case has its own label in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        Transform* t = NewObject();
        int steps = 0, completes = 0;
        Tweener tw = DOLocalMoveX(t, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type)
                         .OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        // The duration covers all the loops, so three loops of one second report 3.
        EXPECT_FLOAT_EQ(tw.Duration(), static_cast<float>(c.loops));
        Run(1.25);
        EXPECT_NEAR(t->localPosition().x, c.at1_25, 1e-4f);
        EXPECT_EQ(steps, 1);
        Run(c.loops - 1.25);
        EXPECT_EQ(t->localPosition().x, c.end);
        // The step callback also runs for the final loop, alongside the completion callback.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(Tweening, EndlessLoopsRunUntilKilledAndCompleteAtTheEndOfTheirLoop) {
    Transform* t = NewObject();
    int steps = 0;
    bool completed = false;
    Tweener tw = DOLocalMoveX(t, 1.f, 0.2f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear)
                     .OnStepComplete([&] { ++steps; }).OnComplete([&] { completed = true; });
    EXPECT_TRUE(std::isinf(tw.Duration()));
    // 2.1 s holds ten full loops of 0.2 s and half of the eleventh.
    Run(2.1);
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);  // half way through the 11th loop, a forward one
    // An endless tween has no last loop to jump to, so it completes at the end of the current one.
    // That is a forward loop, so x ends at 1; in a backward loop it would end at the start value.
    tw.Complete();
    EXPECT_TRUE(completed);
    EXPECT_EQ(t->localPosition().x, 1.f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweening, CallbacksRunInOrderAndOnce) {
    Transform* t = NewObject();
    std::vector<std::string> log;
    int updates = 0;
    DOScale(t, 2.f, 0.05f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    // The run goes on well past the 0.05 s of the tween, so a callback that fired again after the
    // end would show up in the log.
    Run(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
    // There are five ticks of 10 ms, with the finishing tick counted as an update too.
    EXPECT_EQ(updates, 5);
}

TEST_F(Tweening, TimeScaleAppliesUnlessTheTweenIgnoresIt) {
    Transform* a = NewObject();
    Transform* b = NewObject();
    DOLocalMoveX(a, 1.f, 1.f).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween run on unscaled time, so it finishes in the full second
    // while the other gets only half of it.
    DOLocalMoveX(b, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    // The scale is changed after both tweens were made, so it has to be applied on each tick and
    // not fixed at creation.
    E().timeScale = 0.5f;
    Run(1.0);
    EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(b->localPosition().x, 1.f);
}

TEST_F(Tweening, RotationModes) {
    // Shortest way: 350 -> 10 turns +20 through 0.
    Transform* a = NewObject();
    a->SetLocalEulerAngles({0, 0, 350});
    DOLocalRotate(a, {0, 0, 10}, 1.f).SetEase(Ease::Linear);
    // Whole numeric difference from a given start: -72 -> 0 turns +72; 0 -> 540 turns 1.5 times.
    Transform* b = NewObject();
    DOLocalRotate(b, {0, 0, 0}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear).From(Vector3(0, 0, -72));
    Transform* c = NewObject();
    DOLocalRotate(c, {0, 0, 540}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // A turn by 90 degrees about the object's own z, on top of its rotation.
    Transform* d = NewObject();
    d->SetLocalEulerAngles({0, 90, 0});
    DOLocalRotate(d, {0, 0, 90}, 1.f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    // From has already turned the object before the first frame. The angle is read back in the
    // range 0 to 360, so -72 shows as 288.
    EXPECT_NEAR(b->localEulerAngles().z, 288.f, 1e-3f);
    Run(0.5);
    // Angles are compared as differences around the circle, because at the half-way point the
    // reading may be just above 0 or just below 360.
    EXPECT_NEAR(DeltaAngle(0, a->localEulerAngles().z), 0.f, 1e-3f);
    EXPECT_NEAR(DeltaAngle(0, b->localEulerAngles().z), -36.f, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(DeltaAngle(0, a->localEulerAngles().z), 10.f, 1e-3f);
    EXPECT_NEAR(DeltaAngle(0, b->localEulerAngles().z), 0.f, 1e-3f);
    // 540 degrees are one and a half turns, which end pointing the same way as 180.
    EXPECT_NEAR(DeltaAngle(0, c->localEulerAngles().z), 180.f, 1e-3f);
    // Multiplying the added turn on the right applies it in the object's own axes; on the left it
    // would turn about the parent's z.
    const Quaternion want = Euler(0, 90, 0) * Euler(0, 0, 90);
    // A quaternion and its negative stand for the same rotation, so the sign of the dot product
    // has no meaning here.
    EXPECT_NEAR(std::abs(glm::dot(d->localRotation(), want)), 1.f, 1e-5f);
}

TEST_F(Tweening, PunchesReturnExactlyToTheirStart) {
    Transform* t = NewObject();
    t->SetLocalScale({1.5f, 1.5f, 1});
    t->SetLocalPosition({0.3f, -7.1f, 2});
    t->SetLocalEulerAngles({0, 0, 17});
    // The starts are kept as read back from the transform, so the exact comparisons at the end do
    // not depend on how the rotation was rounded when it was set.
    const Vector3 scale0 = t->localScale(), pos0 = t->localPosition();
    const Quaternion rot0 = t->localRotation();
    // Three punches run on different properties of one transform. The last argument is the
    // elasticity, 1 for scale and rotation and 0 for the position.
    DOPunchScale(t, Vector3(0.1f, 0.1f, 0.1f), 0.3f, 10, 1).SetEase(Ease::Linear);
    DOPunchPosition(t, Vector3(0, 40, 0), 0.3f, 10, 0).SetEase(Ease::Linear);
    DOPunchRotation(t, Vector3(0, 0, 30), 0.3f, 10, 1).SetEase(Ease::Linear);
    float maxScale = 0, minScale = 9, minY = 1e9f, maxY = -1e9f, early = 0, late = 0;
    bool turned = false;
    // 299 frames stop 1 ms short of the 0.3 s, so only the swinging is sampled; the frame run
    // after the loop finishes the tweens.
    for (int f = 0; f < 299; ++f) {  // 1 ms frames: 30 samples per swing
        Frames(1, 0.001);
        // The largest swings of the first and the last 100 ms are kept apart, so their ratio shows
        // the damping.
        if (f < 100) early = std::max(early, std::abs(t->localScale().x - scale0.x));
        if (f >= 200) late = std::max(late, std::abs(t->localScale().x - scale0.x));
        maxScale = std::max(maxScale, t->localScale().x);
        minScale = std::min(minScale, t->localScale().x);
        minY = std::min(minY, t->localPosition().y);
        maxY = std::max(maxY, t->localPosition().y);
        turned |= std::abs(DeltaAngle(17, t->localEulerAngles().z)) > 5;
    }
    EXPECT_GT(maxScale, 1.55f);
    // The punch adds at most its own size, so the scale may not go above 1.5 + 0.1.
    EXPECT_LE(maxScale, 1.6f + 1e-5f);
    EXPECT_LT(minScale, 1.45f);           // elasticity 1 swings past the start
    EXPECT_GE(minY, pos0.y - 1e-4f);      // elasticity 0 never does
    EXPECT_GT(maxY, pos0.y + 20);
    EXPECT_TRUE(turned);
    EXPECT_LT(late, early / 2);  // damped
    Frames(1, 0.001);
    // These are exact comparisons: a swing that only came close to 0 would let repeated punches
    // shift the object little by little.
    EXPECT_EQ(t->localScale(), scale0);
    EXPECT_EQ(t->localPosition(), pos0);
    EXPECT_EQ(t->localRotation(), rot0);
}

TEST_F(Tweening, JumpsHopAndLandExactly) {
    Transform* t = NewObject();
    // Two hops share one second, so each lasts 0.5 s and peaks at 0.25 s and 0.75 s, while x moves
    // evenly from 0 to 4.
    DOJump(t, {4, 0, 0}, 2.f, 2, 1.f).SetEase(Ease::Linear);
    Run(0.25);
    EXPECT_NEAR(t->position().x, 1.f, 1e-4f);
    EXPECT_NEAR(t->position().y, 2.f, 1e-4f);  // top of the first hop
    Run(0.25);
    EXPECT_NEAR(t->position().y, 0.f, 1e-4f);  // down between the hops
    Run(0.25);
    EXPECT_NEAR(t->position().y, 2.f, 1e-4f);
    Run(0.25);
    // The landing point must be hit exactly, with nothing left over from the arc's height.
    EXPECT_EQ(t->position(), Vector3(4, 0, 0));

    // A negative height hops down (the fly-to widget draws heights in [-300, 300)).
    Transform* u = NewObject();
    DOLocalJump(u, {100, 0, 0}, -300.f, 1, 0.5f).SetEase(Ease::Linear);
    Run(0.25);
    EXPECT_NEAR(u->localPosition().y, -300.f, 1e-2f);
}

TEST_F(Tweening, ComponentShortcutsThroughTheirAccessors) {
    auto* go = GameObject::Create("ui");
    auto* img = go->AddComponent<jjtest::FakeImage>();
    auto* group = go->AddComponent<jjtest::FakeGroup>();
    auto* rect = go->AddComponent<jjtest::FakeRect>();
    auto* text = go->AddComponent<jjtest::FakeText>();
    img->c = Color(1, 0.5f, 0.25f, 1);
    // DOFade takes two routes: for the image it reads the whole colour and changes only its alpha,
    // and for the group it uses the alpha accessors. The fill tween runs on the same image
    // meanwhile and must not disturb it.
    DOFade(img, 0.f, 0.2f);  // colour alpha, the colour kept
    DOFade(group, 0.f, 0.2f);
    DOFillAmount(img, 0.9f, 0.2f);
    DOSizeDelta(rect, {100, 300}, 0.2f);
    // Unlike a fade, a colour tween moves all four channels, so the alpha of the text goes to 0.5
    // as well.
    DOColor(text, Color(0, 0, 1, 0.5f), 0.2f);
    Run(0.1);
    EXPECT_EQ(img->c.r, 1.f);
    EXPECT_EQ(img->c.g, 0.5f);
    EXPECT_GT(img->c.a, 0.f);
    EXPECT_LT(img->c.a, 1.f);
    Run(0.1);
    EXPECT_EQ(img->c, Color(1, 0.5f, 0.25f, 0));
    EXPECT_EQ(group->a, 0.f);
    EXPECT_EQ(img->fill, 0.9f);
    EXPECT_EQ(rect->size, Vector2(100, 300));
    EXPECT_EQ(text->c, Color(0, 0, 1, 0.5f));
}

TEST_F(Tweening, SpritesTweenThroughTheirColourField) {
    // SpriteRenderer keeps its tint as a public field; the same shortcuts reach it.
    auto* sr = GameObject::Create("fruit")->AddComponent<SpriteRenderer>();
    sr->color = Color(1, 0, 0, 1);
    DOFade(sr, 0.f, 0.1f);
    Run(0.1);
    EXPECT_EQ(sr->color, Color(1, 0, 0, 0));
    DOColor(sr, Color::Green(), 0.1f);
    Run(0.1);
    EXPECT_EQ(sr->color, Color::Green());
    // Both tweens have run to their end, so no tween of the sprite is left to be found through its
    // game object.
    EXPECT_EQ(Tweens::Kill(sr->gameObject()), 0);
}

TEST_F(Tweening, TextAndCounterTweens) {
    auto* go = GameObject::Create("txt");
    auto* dots = go->AddComponent<jjtest::FakeText>();
    dots->s = "加载中";
    // The tween lasts a single frame and appends to text whose characters take several bytes in
    // UTF-8, so the typed length must be counted without splitting a character.
    DOText(dots, "加载中...", 0.01f);
    auto* score = GameObject::Create("score")->AddComponent<jjtest::FakeText>();
    score->s = "0";
    DOCounter(score, 0, 1234, 1.f).SetEase(Ease::Linear);
    Run(0.01);
    EXPECT_EQ(dots->s, "加载中...");
    EXPECT_EQ(score->s, "12");  // 12.34 rounded down
    Run(0.49);
    // Half of 1234 is 617 exactly, so rounding down changes nothing here, unlike the 12.34 above.
    EXPECT_EQ(score->s, "617");
    Run(0.5);
    EXPECT_EQ(score->s, "1234");

    // Typing over a longer text replaces it character by character.
    dots->s = "abcdef";
    DOText(dots, "XYZ", 0.3f).SetEase(Ease::Linear);
    Run(0.15);
    // Half of three characters is 1.5, of which one whole character is typed; the rest of the old
    // text still shows behind it.
    EXPECT_EQ(dots->s, "Xbcdef");
    Run(0.15);
    // At the end the text is the target alone. The old tail "def", which no typed character
    // covered, is gone.
    EXPECT_EQ(dots->s, "XYZ");
}

TEST_F(Tweening, GenericTweensAndVirtualValues) {
    float f = 0;
    Vector2 v(0, 0);
    Color c = Color::Black();
    // The getter supplies the start value and the setter receives each new one. Both hold
    // references to locals of this test, so the tweens must be over before it returns.
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 10, 0.2f).SetEase(Ease::Linear);
    Tweens::To([&] { return v; }, [&](Vector2 x) { v = x; }, Vector2(2, 4), 0.2f);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color::White(), 0.2f);
    std::vector<float> seen;
    Tweens::Float(1, 0, 0.05f, [&](float x) { seen.push_back(x); }).SetEase(Ease::Linear);
    bool called = false;
    Tweens::DelayedCall(0.15f, [&] { called = true; });
    Run(0.1);
    EXPECT_NEAR(f, 5.f, 1e-4f);
    EXPECT_FALSE(called);
    Run(0.1);
    EXPECT_TRUE(called);
    EXPECT_EQ(f, 10.f);
    EXPECT_EQ(v, Vector2(2, 4));
    EXPECT_EQ(c, Color::White());
    // Five ticks in 0.05 s give five values. The first is 0.8, after one tick; the starting 1 is
    // not reported, and the last is exactly 0.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 0.8f, 1e-4f);
    EXPECT_EQ(seen.back(), 0.f);
}

// ---------------------------------------------------------------- ids, kills, destruction

TEST_F(Tweening, KillByIdSkipsCompletionUnlessAskedToComplete) {
    Transform* t = NewObject();
    int completes = 0, kills = 0;
    // Both counters are attached through this helper, so one total covers the tweens of all ids.
    auto count = [&](Tweener tw) { return tw.OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }); };
    count(DOLocalMoveX(t, 1.f, 1.f).SetId(7));
    count(DOLocalMoveY(t, 1.f, 1.f).SetId("popup"));
    count(DOScale(t, 3.f, 1.f).SetId(7));
    Run(0.1);
    EXPECT_EQ(Tweens::Kill(7), 2);
    EXPECT_EQ(completes, 0);
    // A plain kill reports the kill but not a completion.
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(Tweens::Kill(7), 0);
    // The id was set from a string literal and is looked up with a std::string, so ids must match
    // by their text. With true, the tween jumps to its end value and completes.
    EXPECT_EQ(Tweens::Kill(std::string("popup"), true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->localPosition().y, 1.f);
    Run(1.0);
    EXPECT_LT(t->localPosition().x, 1.f);  // the killed tween never went on
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(Tweening, KillByTargetAndByItsGameObject) {
    auto* go = GameObject::Create("btn");
    auto* group = go->AddComponent<jjtest::FakeGroup>();
    auto* other = GameObject::Create("other");
    DOScale(go->transform(), 2.f, 1.f);
    DOFade(group, 0.f, 1.f);
    // The animated object and the id object differ here, so this tween must be found through its
    // id.
    DOScale(other->transform(), 2.f, 1.f).SetId(go);  // an object id
    // This tween is still waiting out its delay in the checks below, and it counts as active all
    // the same.
    DOScale(other->transform(), 3.f, 1.f).SetDelay(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(group));
    EXPECT_EQ(DOKill(group), 1);  // a component names its own tweens only
    EXPECT_TRUE(Tweens::IsTweening(go));
    // Killing by game object reaches further than killing by component: it covers the tweens of
    // the object's components as well as those that carry the object as id.
    EXPECT_EQ(Tweens::Kill(go), 2);  // its transform's tween and the one carrying it as id
    EXPECT_EQ(Tweens::TotalActive(), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(Tweening, ATweenOnADestroyedObjectStopsWithoutItsCallbacks) {
    Transform* t = NewObject("fruit");
    Ref<GameObject> go = t->gameObject();
    int calls = 0;
    // The kill callback is counted as well: with the target gone, neither callback may run.
    Tweener tw = DOScale(t, 0.5f, 0.1f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // Destroy only takes effect at the end of the frame, after the tweens have had their
            // turn.
            if (Time::frameCount() == 3) Destroy(victim.Get());
        }
    };
    GameObject::Create("k")->AddComponent<Killer>()->victim = go;
    Frames(3, jjtest::TweenTest::kDt);  // destroyed at the end of frame 3
    EXPECT_FALSE(go);
    // The tween has not been ticked since the object went, so its handle still reports it as
    // active; a later tick finds the target missing and ends it.
    EXPECT_TRUE(tw.IsActive());
    Frames(20, jjtest::TweenTest::kDt);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(Tweening, AnObjectDestroyedByAnotherTweensCallbackIsNotTouched) {
    Transform* a = NewObject("a");
    Transform* b = NewObject("b");
    bool bCompleted = false;
    // The callback runs in the middle of the tween update and destroys the target of a tween that
    // is itself only half done. That tween must notice before it next writes to b.
    DOScale(a, 2.f, 0.05f).OnComplete([b] { DestroyImmediate(b->gameObject()); });
    DOScale(b, 2.f, 0.1f).OnComplete([&] { bCompleted = true; });
    Run(0.2);
    EXPECT_FALSE(bCompleted);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(Tweening, AFailingCallbackIsLoggedAndOthersGoOn) {
    LogCapture logs;
    Transform* t = NewObject();
    // The exception must stop at the tween system: it is logged as an error, and the move, which
    // still has half its time to go, runs to its end.
    DOScale(t, 2.f, 0.05f).OnComplete([] { throw std::runtime_error("boom"); });
    DOLocalMoveX(t, 1.f, 0.1f);
    Run(0.1);
    EXPECT_TRUE(logs.Contains("Tween callback failed: boom", LogLevel::Error));
    EXPECT_EQ(t->localPosition().x, 1.f);
}

TEST_F(Tweening, StaleHandlesAndMissingTargetsAreHarmless) {
    LogCapture logs;
    // With no target the call still returns a handle, an inactive one, so the chained setters have
    // to accept it and do nothing.
    Tweener none = DOMove(nullptr, {1, 1, 1}, 1.f).SetId(3).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(logs.Contains("DOMove: no target", LogLevel::Warning));
    Tweener tw = DOScale(NewObject(), 2.f, 1.f);
    // The reset ends the running tween while this handle to it is still held, so the calls below
    // go through a stale handle.
    Engine::Reset();
    EXPECT_FALSE(tw.IsActive());
    tw.Kill(true);
    tw.SetDelay(1).Complete();
    Tweener fresh = DOScale(NewObject(), 2.f, 1.f);
    EXPECT_TRUE(fresh.IsActive());
    // A handle from before the reset must not pass for the new tween, even if both were given the
    // same slot.
    EXPECT_FALSE(tw == fresh);
}

TEST_F(Tweening, FinishedTweensAreReusedNotReallocated) {
    auto* root = GameObject::Create("root");
    std::vector<Transform*> ts;
    for (int i = 0; i < 200; ++i) ts.push_back(GameObject::Create("o", root->transform())->transform());
    // A wave starts 200 moves and a sequence with its own nested steps, then runs 0.1 s, longer
    // than the longest of them, so all are finished when it returns.
    auto wave = [&] {
        for (Transform* t : ts) DOLocalMoveX(t, 1.f, 0.05f);
        Tweens::Sequence().Append(DOScale(ts[0], 2.f, 0.02f)).AppendCallback([] {}).AppendInterval(0.01f);
        Run(0.1);
    };
    wave();
    TweenManager& m = TweenManager::Get();
    // The first wave sets the high-water mark, and the waves after it have to fit into the slots
    // it left free.
    const std::size_t slots = m.slotCount();
    EXPECT_GE(slots, 203u);
    for (int i = 0; i < 5; ++i) wave();
    EXPECT_EQ(m.slotCount(), slots);
    // Slots stay allocated while nothing is alive, so the equal counts come from reuse and not
    // from tweens that are still running.
    EXPECT_EQ(m.liveCount(), 0u);
}

}  // namespace
