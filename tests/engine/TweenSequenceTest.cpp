// Sequences: placement on the timeline (append, join, insert, intervals, callbacks), nesting,
// loops, kills from inside, and the timings the game's screens rely on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TweenFakes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Callbacks made by Mark write into one list in the order they fire, and the tests read it back
// either by position or through TimeOf. The clock is the virtual time that Run advances in 10 ms
// frames, which is why times can be checked to a microsecond.
class Sequences : public jjtest::TweenTest {
protected:
    std::vector<std::pair<std::string, double>> events;
    // The time is taken when the returned function runs, not when it is made. The name is copied
    // into it, but the fixture is held by pointer, so the function must not outlive the test.
    std::function<void()> Mark(std::string name) {
        return [this, name] { events.emplace_back(name, Now()); };
    }
    // The first event of that name counts, so later repeats are not seen. A name that has not
    // fired gives -1, which is far from any expected time and fails the comparison.
    double TimeOf(const std::string& name) const {
        for (const auto& [n, t] : events)
            if (n == name) return t;
        return -1;
    }
    Transform* NewObject(const char* name = "obj") { return GameObject::Create(name)->transform(); }
};

TEST_F(Sequences, AppendJoinInsertIntervalsAndCallbacksLandWhereTheyAreAdded) {
    Transform* t = NewObject();
    // The start and end of a step are logged as its name with "+" and "-". The tweens share one
    // transform and overlap in places, which does no harm because only their timing is checked
    // here.
    auto tw = [&](const char* name, float d) {
        return DOScale(t, 1.f, d).OnStart(Mark(std::string(name) + "+")).OnComplete(Mark(std::string(name) + "-"));
    };
    Sequence s = Tweens::Sequence()
                     .Append(tw("a", 0.3f))        // 0 .. 0.3
                     .AppendInterval(0.2f)         // 0.3 .. 0.5
                     .Join(tw("b", 0.4f))          // with the interval: 0.3 .. 0.7
                     .Insert(1.0f, tw("c", 0.5f))  // 1.0 .. 1.5
                     .Append(tw("d", 0.1f))        // 1.5 .. 1.6
                     .AppendCallback(Mark("cb"))   // 1.6
                     .PrependInterval(0.1f)        // everything 0.1 later
                     .OnComplete(Mark("end"));
    // The last step ends at 1.6, and the interval put in front adds 0.1. Append goes to the end of
    // the whole timeline: d follows c at 1.5, not b at 0.7.
    EXPECT_FLOAT_EQ(s.Duration(), 1.7f);
    Run(2.0);
    // These are the times from the notes above, each shifted by the 0.1 put in front; c, for one,
    // was inserted at 1.0 and starts at 1.1.
    const std::pair<const char*, double> want[] = {{"a+", 0.1}, {"a-", 0.4}, {"b+", 0.4}, {"b-", 0.8}, {"c+", 1.1},
                                                   {"c-", 1.6}, {"d+", 1.6}, {"d-", 1.7}, {"cb", 1.7}, {"end", 1.7}};
    for (const auto& [name, at] : want) EXPECT_NEAR(TimeOf(name), at, 1e-6) << name;
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, KillingWithCompletionRunsTheRestAtOnce) {
    Transform* t = NewObject();
    Sequence s = Tweens::Sequence()
                     .Append(DOScale(t, 2.f, 0.5f))
                     .AppendCallback(Mark("half"))
                     .Append(DOLocalMoveX(t, 3.f, 0.5f))
                     .AppendCallback(Mark("end"))
                     .SetId("show")
                     .OnComplete(Mark("done"));
    Run(0.1);
    // The count is 1 because the id belongs to the sequence; the two tweens inside it are not
    // counted separately.
    EXPECT_EQ(Tweens::Complete("show"), 1);
    EXPECT_EQ(t->localScale(), Vector3(2.f));
    EXPECT_EQ(t->localPosition().x, 3.f);
    // Completing early still runs the callbacks that had not been reached: "half", "end" and then
    // "done". They are logged at 0.1, the time of the call, with no further frame run.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_NEAR(TimeOf("done"), 0.1, 1e-6);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, AppendedStepsAddUpWhileJoinedOnesOverlap) {
    // The star mark's item player: run times 0.3 and 0.5.
    Transform* t = NewObject();
    // Appended steps add up to 0.3 + 0.5 = 0.8. Joined ones share a start, so the longer one sets
    // the length, 0.5.
    Sequence appended = Tweens::Sequence().Append(DOScale(t, 2.f, 0.3f)).Append(DOLocalMoveX(t, 1.f, 0.5f));
    Sequence joined = Tweens::Sequence().Append(DOScale(t, 2.f, 0.3f)).Join(DOLocalMoveX(t, 1.f, 0.5f));
    // A sequence of callbacks alone has no length, yet its callback waits for the first tick
    // instead of running while the sequence is being built.
    Sequence empty = Tweens::Sequence().AppendCallback(Mark("now"));
    EXPECT_FLOAT_EQ(appended.Duration(), 0.8f);
    EXPECT_FLOAT_EQ(joined.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(empty.Duration(), 0.f);
    Run(0.01);
    EXPECT_NEAR(TimeOf("now"), 0.01, 1e-6);
}

TEST_F(Sequences, TheStarShowOfTheLevelPassedPopup) {
    // Wait 0.5 s; per star: show it and play its 0.4 s item sequence, then its sound, 0.1 s later
    // its particle and ripple; after the last star the firework.
    Sequence show = Tweens::Sequence().AppendInterval(0.5f);
    // One round takes 0.4 for the nested sequence and 0.1 for the pause, so star k appears at 0.5
    // + 0.5 * k.
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k);
        Transform* star = NewObject("star");
        // The returned handle is dropped on purpose, since the calls extend the sequence that show
        // refers to. A nested sequence is appended as one step of 0.4 s.
        show.AppendCallback(Mark("star" + n))
            .Append(Tweens::Sequence().Append(DOScale(star, 1.2f, 0.2f)).Append(DOScale(star, 1.f, 0.2f)))
            .AppendCallback(Mark("sound" + n))
            .AppendInterval(0.1f)
            .AppendCallback(Mark("particle" + n));
    }
    show.AppendCallback(Mark("firework"));
    Run(2.5);
    const std::pair<const char*, double> want[] = {
        {"star0", 0.5}, {"sound0", 0.9}, {"particle0", 1.0}, {"star1", 1.0}, {"sound1", 1.4},
        {"particle1", 1.5}, {"star2", 1.5}, {"sound2", 1.9}, {"particle2", 2.0}, {"firework", 2.0}};
    // The loop below indexes want by the number of events, so a differing count has to stop the
    // test here before it reads past the array.
    ASSERT_EQ(events.size(), std::size(want));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].first, want[i].first);  // in this order, same-time steps included
        EXPECT_NEAR(events[i].second, want[i].second, 1e-6) << want[i].first;
    }
}

TEST_F(Sequences, TheFloatingTipRisesFadesAndHidesOnTime) {
    auto* tip = GameObject::Create("tip");
    auto* group = tip->AddComponent<jjtest::FakeGroup>();
    Transform* t = tip->transform();
    // Two independent sequences act on the tip: this one moves and then hides it, 0.5 + 0.7 + 0.7
    // = 1.9 s in, while the second fades its group from 1.5 to 2.0 s.
    Tweens::Sequence()
        .AppendInterval(0.5f)
        .Append(DOLocalMoveY(t, 200.f, 0.7f))
        .AppendInterval(0.7f)
        .AppendCallback([tip] { tip->SetActive(false); });
    group->SetAlpha(1);
    Tweens::Sequence().AppendInterval(1.5f).Append(DOFade(group, 0.f, 0.5f));
    Run(0.5);
    EXPECT_EQ(t->localPosition().y, 0.f);
    // At 0.85 s the rise is half way through its 0.7 s. The default out-quad ease has then covered
    // three quarters, about 150, hence the bounds of 100 and 200.
    Run(0.35);
    EXPECT_GT(t->localPosition().y, 100.f);
    EXPECT_LT(t->localPosition().y, 200.f);
    Run(0.35);
    EXPECT_EQ(t->localPosition().y, 200.f);  // 1.2 s
    Run(0.3);
    EXPECT_EQ(group->a, 1.f);  // 1.5 s: the fade starts
    Run(0.39);
    EXPECT_TRUE(tip->activeSelf());
    Run(0.01);
    EXPECT_FALSE(tip->activeSelf());  // hidden at 1.9 s, the fade not quite done
    // At 1.9 s the fade is 0.4 / 0.5 = 0.8 through; out-quad leaves (1 - 0.8)^2 = 0.04 of the
    // alpha.
    EXPECT_GT(group->a, 0.f);
    EXPECT_LT(group->a, 0.1f);
    Run(0.1);
    EXPECT_EQ(group->a, 0.f);  // tweens go on on an inactive object
}

TEST_F(Sequences, TheTaskIconFlightEndsAfterItsLongestJoinedStep) {
    Transform* icon = NewObject("icon");
    const Vector3 cup(300, -800, 0), cupScale(0.6f, 0.6f, 1);
    Sequence s = Tweens::Sequence()
                     .Append(DOScale(icon, 1.2f, 0.25f).SetEase(Ease::OutSine))
                     .Append(DOScale(icon, 1.f, 0.25f).SetEase(Ease::InSine))
                     .Append(DOMove(icon, cup, 0.5f).SetEase(Ease::InOutSine))
                     .Join(DOScale(icon, cupScale, 0.7f))
                     .OnComplete(Mark("landed"));
    // The move runs from 0.5 to 1.0, and the scale joined to it starts at 0.5 as well but lasts
    // 0.7, so the sequence ends at 0.5 + 0.7 = 1.2.
    EXPECT_FLOAT_EQ(s.Duration(), 1.2f);
    Run(0.25);
    EXPECT_EQ(icon->localScale(), Vector3(1.2f));
    Run(0.25);
    EXPECT_EQ(icon->localScale(), Vector3(1.f));
    Run(0.5);
    EXPECT_EQ(icon->position(), cup);
    // One second in, the move has landed but the joined scale has 0.2 s left, and so the landing
    // callback is still to come.
    EXPECT_NE(icon->localScale(), cupScale);
    Run(0.2);
    EXPECT_EQ(icon->localScale(), cupScale);
    EXPECT_NEAR(TimeOf("landed"), 1.2, 1e-6);
}

TEST_F(Sequences, AStepThatKillsItsOwnSequenceEndsItSafely) {
    // The fly-to widget: the image's sequence carries the image as id; its last step kills the
    // image's tweens, restores the scale and pools the image.
    auto* img = GameObject::Create("coin");
    Transform* t = img->transform();
    const Vector3 S(2, 2, 2);
    bool pooled = false;
    int completes = 0, kills = 0;
    t->SetLocalScale(Vector3(0));
    // This grow tween stands outside the sequence and ends at 0.3 s, long before the inserted
    // shrink begins, so the two do not fight over the scale.
    DOScale(t, S, 0.3f).SetEase(Ease::OutBack);
    // The move fills 0 to 0.3. The jump's delay counts as part of its step, so it waits until 0.6
    // and lands at 1.6. The shrink inserted at 1.6 stretches the timeline to 1.9, and that is
    // where the appended callback falls.
    Tweens::Sequence()
        .Append(DOMove(t, {80, 0, 0}, 0.3f))
        .Append(DOJump(t, {500, 900, 0}, 120.f, 1, 1.f).SetDelay(0.3f))
        .Insert(1.0f + 0.3f + 0.3f, DOScale(t, 0.f, 0.3f))
        .SetId(img)
        .AppendCallback([&] {
            // The sequence is killed while it is running this very callback, so the engine has to
            // cope with losing it in the middle of an update.
            Tweens::Kill(img);
            // The shrink has just left the scale at 0. Restoring it after the kill means no tween
            // of the sequence remains to write over it.
            t->SetLocalScale(S);
            pooled = true;
        })
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    Run(0.6);
    EXPECT_NEAR(t->position().x, 80.f, 1e-3f);  // burst done, flight delayed
    Run(1.3);
    EXPECT_TRUE(pooled);
    EXPECT_EQ(t->localScale(), S);
    EXPECT_EQ(t->position(), Vector3(500, 900, 0));
    EXPECT_EQ(completes, 0);  // killed by its own step before it could complete
    EXPECT_EQ(kills, 1);
    // More frames would show a leftover tween still writing to the object after it went back to
    // the pool.
    Run(0.5);
    EXPECT_EQ(t->localScale(), S);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(Sequences, EndlessRestartingSequenceReturnsToItsStartEachLoop) {
    // The attention wiggle: up, back, up, back (0.1 s each), pause 2 s, for ever.
    auto* go = GameObject::Create("wiggle");
    Transform* t = go->transform();
    const Vector3 s0(1, 1, 1), up(1.1f, 1.1f, 1.1f);
    int loops = 0;
    // A round lasts 4 * 0.1 + 2 = 2.4 s. Restart loops begin again from the recorded start, and
    // the last short step has already brought the scale back to s0, so there is no visible jump.
    Tweens::Sequence()
        .Append(DOScale(t, up, 0.1f).SetEase(Ease::InSine))
        .Append(DOScale(t, s0, 0.1f).SetEase(Ease::InSine))
        .Append(DOScale(t, up, 0.1f).SetEase(Ease::InSine))
        .Append(DOScale(t, s0, 0.1f).SetEase(Ease::InSine))
        .AppendInterval(2.f)
        .SetLoops(-1)
        .SetId(go)
        .OnStepComplete([&] { ++loops; });
    Run(0.1);
    EXPECT_EQ(t->localScale(), up);
    Run(0.3);
    EXPECT_EQ(t->localScale(), s0);
    // The total is now 2.45 s: one full round and 0.05 s of the next, half way up the first step.
    Run(2.05);
    EXPECT_EQ(loops, 1);
    EXPECT_GT(t->localScale().x, 1.f);  // second round, first step
    Run(2.4 * 3);
    // Another 7.2 s is exactly three rounds, so the scale is again in mid-step at 9.65 s and the
    // kill below has something to freeze.
    EXPECT_EQ(loops, 4);
    // One sequence is counted, not its four tweens, although they animate the transform of the
    // same object.
    EXPECT_EQ(Tweens::Kill(go), 1);  // Stop()
    const Vector3 held = t->localScale();
    Run(0.2);
    EXPECT_EQ(t->localScale(), held);
}

TEST_F(Sequences, ZeroLengthStepsApplyAtTheirTimeAndEachRestartBeginsAfresh) {
    // The tapping hand's ring: wait 0.85 s, fully opaque, wait 0.5 s, fade out over 0.5 s, wait.
    auto* ring = GameObject::Create("ring")->AddComponent<jjtest::FakeGraphic>();
    ring->c.a = 0;
    // The round adds up to 0.85 + 0 + 0.5 + 0.5 + 0.15 = 2.0 s. The opaque step has no length, so
    // it has to take effect at a single moment, 0.85 s into each round.
    Tweens::Sequence()
        .AppendInterval(0.85f)
        .Append(DOFade(ring, 1.f, 0.f))
        .AppendInterval(0.5f)
        .Append(DOFade(ring, 0.f, 0.5f).SetEase(Ease::InOutSine))
        .AppendInterval(0.15f)
        .SetLoops(-1);
    Run(0.84);
    EXPECT_EQ(ring->c.a, 0.f);
    Run(0.01);
    EXPECT_EQ(ring->c.a, 1.f);
    // At 1.35 s the fade is only just starting, so the alpha is still 1; it reaches 0 at 1.85 s.
    Run(0.5);
    EXPECT_EQ(ring->c.a, 1.f);
    Run(0.5);
    EXPECT_EQ(ring->c.a, 0.f);
    Run(0.99);  // 2.84: second loop, before its opaque step
    EXPECT_EQ(ring->c.a, 0.f);
    // 2.85 s is 0.85 into the second round. The zero-length step has to fire again here, not just
    // in the first round.
    Run(0.01);
    EXPECT_EQ(ring->c.a, 1.f);
}

TEST_F(Sequences, YoyoSequencePlaysBackwardsThroughItsSteps) {
    Transform* t = NewObject();
    int crossings = 0;
    Tweens::Sequence()
        .Append(DOLocalMoveX(t, 1.f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++crossings; })
        .Append(DOLocalMoveY(t, 1.f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Run(0.75);
    EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
    Run(0.5);  // 1.25: coming back
    // Played backwards, 1.25 s is the same place as 0.75 s: y is being undone while x still holds
    // its end value, since its step is not reached until 1.5 s.
    EXPECT_EQ(t->localPosition().x, 1.f);
    EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-4f);
    Run(0.5);  // 1.75
    EXPECT_EQ(t->localPosition().y, 0.f);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    Run(0.25);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
    // The callback sits at 0.5 on the timeline and is passed twice, at 0.5 s going forward and at
    // 1.5 s coming back.
    EXPECT_EQ(crossings, 2);
}

TEST_F(Sequences, NestedSequencesWithDelaysAndLoops) {
    Transform* t = NewObject();
    // The delay is waited out once, not per loop, so the inner sequence takes 0.3 + 2 * 0.2 = 0.7
    // s.
    Sequence inner = Tweens::Sequence().Append(DOLocalMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear)).SetDelay(0.3f)
                         .SetLoops(2, LoopType::Yoyo).OnComplete(Mark("inner"));
    Sequence outer = Tweens::Sequence().Append(inner).AppendCallback(Mark("after"));
    EXPECT_TRUE(inner.IsNested());
    EXPECT_FLOAT_EQ(outer.Duration(), 0.7f);
    Run(0.3);
    EXPECT_EQ(t->localPosition().x, 0.f);
    Run(0.2);
    EXPECT_EQ(t->localPosition().x, 1.f);
    // At 0.6 s the inner sequence is half way through its return loop, so x is back down to 0.5
    // although the outer sequence plays forward.
    Run(0.1);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    Run(0.1);
    EXPECT_EQ(t->localPosition().x, 0.f);
    EXPECT_NEAR(TimeOf("inner"), 0.7, 1e-6);
    EXPECT_NEAR(TimeOf("after"), 0.7, 1e-6);
}

TEST_F(Sequences, DestroyingAnAnimatedObjectOrTheIdObjectKillsTheSequenceSilently) {
    auto* popup = GameObject::Create("popup");
    auto* content = GameObject::Create("content", popup->transform());
    auto* other = GameObject::Create("other");
    int calls = 0;
    auto count = [&] { ++calls; };
    // The popup is only the id here; the animated object is a different one that survives. Losing
    // the id object must still end the sequence.
    Sequence byId = Tweens::Sequence().Append(DOScale(other->transform(), 2.f, 1.f)).SetId(popup)
                        .AppendCallback(count).OnComplete(count).OnKill(count);
    // The first step animates a child that goes down with the popup. That must end the whole
    // sequence, including the later step on the surviving object.
    Sequence byChild = Tweens::Sequence().Append(DOScale(content->transform(), 2.f, 0.5f))
                           .Append(DOScale(other->transform(), 3.f, 0.5f)).OnComplete(count).OnKill(count);
    Run(0.1);
    DestroyImmediate(popup);
    Run(0.1);
    EXPECT_FALSE(byId.IsActive());
    EXPECT_FALSE(byChild.IsActive());
    Run(1.0);
    // The kill callbacks are counted too, so this shows that neither completion nor kill is
    // reported when an object is destroyed.
    EXPECT_EQ(calls, 0);
    // The scale had begun to move towards 2 and stops part way. Had the second sequence gone on,
    // its later step would have taken it to 3.
    EXPECT_LT(other->transform()->localScale().x, 2.f);
}

TEST_F(Sequences, ATweenThatStartedOrIsPlacedAlreadyIsRefused) {
    LogCapture logs;
    Transform* t = NewObject();
    Tweener running = DOScale(t, 2.f, 1.f);
    Run(0.1);
    Tweener placed = DOLocalMoveX(t, 1.f, 0.2f);
    // The started tween is left out and the chain carries on, so only the 0.2 s of the placed one
    // count.
    Sequence a = Tweens::Sequence().Append(running).Append(placed);
    Sequence b = Tweens::Sequence().Append(placed);
    // A sequence cannot hold itself, and the tween placed in a was refused just above, so b stays
    // empty with a duration of 0.
    b.Append(b);
    EXPECT_FLOAT_EQ(a.Duration(), 0.2f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.f);
    EXPECT_TRUE(logs.Contains("Sequence.Append: the tween has started", LogLevel::Warning));
    // The call only logs a warning: a tween in a sequence is controlled by that sequence, and the
    // x checked below still reaches 1.
    placed.Kill();
    EXPECT_TRUE(logs.Contains("Tween.Kill: the tween is inside a sequence", LogLevel::Warning));
    Run(0.2);
    EXPECT_EQ(t->localPosition().x, 1.f);
}

}  // namespace
