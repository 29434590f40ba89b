// The self-running motion components of the UI: frame animation, staggered group entrances and
// exits, the timed group fade, the colour pulse, the drifter, the wiggle, the tapping hand and
// the joystick bridge; and a picture of a hand hint and a group entrance half-way.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/RenderTestSupport.h"
#include "engine/UITestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/UIAmnMove.h"
#include "ui/screens/UIAmnScale.h"
#include "ui/screens/UIFrameAnimate.h"
#include "ui/screens/UIGroupAnimate.h"
#include "ui/screens/UIGroupFade.h"
#include "ui/screens/UIHanderMove.h"
#include "ui/screens/UIMobileInput.h"
#include "ui/screens/UISineColor.h"
#include "ui/widgets/UIJoystick.h"
#include "ui/widgets/UIPressButton.h"

using namespace engine;

namespace {

using AnimateType = UIGroupAnimate::AnimateType;

class UIMotionTest : public jjtest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
    }

    // A plain texture sprite of one colour, told apart by its size.
    static std::shared_ptr<Sprite> Frame(int width) {
        return Sprite::Create(Texture::Solid(Color::White(), width, 4));
    }

    static void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }

    Canvas* canvas = nullptr;
};

// ---- UIFrameAnimate ----

TEST_F(UIMotionTest, FrameAnimationStepsEverySpeedSecondsLoopsAndSwitchesWithoutRestarting) {
    Image* img = UIFactory::CreateImage("Anim", canvas->transform(), {0, 0}, {50, 50});
    auto* anim = img->gameObject()->AddComponent<UIFrameAnimate>();
    const auto a0 = Frame(1), a1 = Frame(2), a2 = Frame(3), b0 = Frame(4), b1 = Frame(5);
    anim->aniDataList = {{"idle", {a0, a1, a2}, 0.2f, true}, {"run", {b0, b1}, 0.1f, true}};

    // The first entry can be chosen by its name although index 0 is the starting index.
    anim->SetAnimation(std::string("idle"));
    ASSERT_NE(anim->curAniData(), nullptr);
    EXPECT_EQ(anim->aniIndex(), 0);
    EXPECT_EQ(img->sprite, a0);

    const std::vector<std::shared_ptr<Sprite>> expected = {a1, a2, a0, a1};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        RunFor(0.2, 0.05);
        EXPECT_EQ(img->sprite, expected[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(anim->curFrameIndex, 4);

    // A new animation shows the frame the counter is at (4 mod 2), then goes on at its own speed.
    anim->SetAniIndex(1);
    EXPECT_EQ(anim->aniName(), "run");
    EXPECT_EQ(img->sprite, b0);
    RunFor(0.1, 0.05);
    EXPECT_EQ(img->sprite, b1);

    // Out-of-range indices are clamped; an unknown name changes nothing but the stored name.
    anim->SetAniIndex(7);
    EXPECT_EQ(anim->aniIndex(), 1);
    LogCapture log;
    anim->SetAniName("jump");
    EXPECT_EQ(anim->aniIndex(), 1);
    EXPECT_EQ(anim->aniName(), "jump");
    EXPECT_TRUE(log.Contains("no animation named \"jump\""));
    anim->SetAniName("idle");
    EXPECT_EQ(anim->aniIndex(), 0);
}

TEST_F(UIMotionTest, FrameAnimationWithoutAChoiceOrFramesWarnsAndShowsNothing) {
    Image* img = UIFactory::CreateImage("Anim", canvas->transform(), {0, 0}, {50, 50});
    auto* anim = img->gameObject()->AddComponent<UIFrameAnimate>();
    anim->aniDataList = {{"empty", {}, 0.1f, true}};
    LogCapture log;
    RunFor(0.5, 0.05);
    EXPECT_EQ(log.Count("UIFrameAnimate on Anim: no animation chosen"), 1);
    EXPECT_EQ(img->sprite, nullptr);

    anim->SetAniIndex(0);
    RunFor(0.5, 0.05);
    EXPECT_EQ(img->sprite, nullptr);
    EXPECT_GT(anim->curFrameIndex, 0);

    anim->aniDataList.clear();
    anim->SetAnimation(0);
    EXPECT_TRUE(log.Contains("no animations to choose from"));
    RunFor(0.1, 0.05);  // the list went away under it: nothing to show, no crash
}

// ---- UIGroupAnimate ----

class UIGroupAnimateTest : public UIMotionTest {
protected:
    // A panel in the middle of the canvas holding the given children (images of 100 x 50).
    UIGroupAnimate* Panel(AnimateType type, const std::vector<Vector2>& places, bool autoStart = false) {
        panel = UIFactory::CreateRect("Panel", canvas->transform(), {0, 0}, {800, 800})->gameObject();
        children.clear();
        for (std::size_t i = 0; i < places.size(); ++i) {
            children.push_back(
                UIFactory::CreateImage("Item" + std::to_string(i), panel->transform(), places[i], {100, 50})->transform());
        }
        return Woken<UIGroupAnimate>(panel, [&](UIGroupAnimate& g) {
            g.animateType = type;
            g.isAutoStartAnimate = autoStart;
        });
    }
    GameObject* panel = nullptr;
    std::vector<Transform*> children;
};

TEST_F(UIGroupAnimateTest, ScaleEntranceGrowsEachChildFromZeroOneTenthOfASecondAfterTheLast) {
    UIGroupAnimate* g = Panel(AnimateType::Scale, {{-200, 0}, {0, 0}, {200, 0}});
    children[2]->SetLocalScale({2, 2, 2});  // its own scale is where it ends
    panel->SetActive(false);
    g->PopStart();  // wakes the panel too
    ASSERT_TRUE(panel->activeSelf());
    for (Transform* c : children) {
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(c->localScale().x, 0.f);
    }
    // With out-sine easing over 0.5 s, at 0.35 s: child 0 is 0.7 of the way, child 1 half-way,
    // child 2 0.3 of the way.
    RunFor(0.05, 0.05);
    EXPECT_TRUE(children[0]->gameObject()->activeSelf());
    EXPECT_FALSE(children[1]->gameObject()->activeSelf());
    RunFor(0.30, 0.05);
    const auto outSine = [](float t) { return std::sin(t * 3.14159265f / 2.f); };
    EXPECT_NEAR(children[0]->localScale().x, outSine(0.7f), 1e-3);
    EXPECT_NEAR(children[1]->localScale().x, outSine(0.5f), 1e-3);
    EXPECT_NEAR(children[2]->localScale().x, 2 * outSine(0.3f), 1e-3);
    EXPECT_TRUE(children[2]->gameObject()->activeSelf());
    RunFor(0.35, 0.05);  // 0.7 s: the last one ends at 0.2 + 0.5
    EXPECT_FLOAT_EQ(children[0]->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(children[2]->localScale().y, 2.f);
}

TEST_F(UIGroupAnimateTest, MovesStartAndEndOnTheChildsSideAndComeBackToTheRecordedPlace) {
    struct Case {
        AnimateType type;
        Vector3 leftLowFrom, rightHighFrom;  // entrance starts (= exit ends) of the two children
    };
    // Children of 100 x 50 at (-200, -100) (left of and below the centre) and (200, 100).
    const Case cases[] = {
        {AnimateType::MoveCenterHorizontal, {-300, -100, 0}, {300, 100, 0}},
        // Entrances start nearer the centre vertically...
        {AnimateType::MoveCenterVertical, {-200, -50, 0}, {200, 50, 0}},
        {AnimateType::MoveBottomToTop, {-200, -500, 0}, {200, -300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine::Reset();
        canvas = UIFactory::CreateCanvas("Canvas");
        Panel(c.type, {{-200, -100}, {200, 100}}, /*autoStart=*/true);
        Frames(1, 0.05);  // Start runs the entrance
        ExpectNear(children[0]->localPosition(), c.leftLowFrom);
        ExpectNear(children[1]->localPosition(), c.rightHighFrom);
        if (c.type == AnimateType::MoveBottomToTop) {
            auto* group = children[1]->gameObject()->GetComponent<CanvasGroup>();
            ASSERT_NE(group, nullptr) << "a group is added for the fade";
            EXPECT_FLOAT_EQ(group->alpha(), 0.f);
        }
        RunFor(0.65, 0.05);
        ExpectNear(children[0]->localPosition(), {-200, -100, 0});
        ExpectNear(children[1]->localPosition(), {200, 100, 0});
        if (c.type == AnimateType::MoveBottomToTop) {
            EXPECT_FLOAT_EQ(children[1]->gameObject()->GetComponent<CanvasGroup>()->alpha(), 1.f);
        }

        // The exit runs the delays backwards: the second child leaves first (0.1 s, the first 0.2 s).
        auto* g = panel->GetComponent<UIGroupAnimate>();
        g->PopEnd();
        RunFor(0.15, 0.05);
        ExpectNear(children[0]->localPosition(), {-200, -100, 0});
        EXPECT_GT(glm::length(children[1]->localPosition() - Vector3(200, 100, 0)), 1.f);
        RunFor(0.6, 0.05);
        // ...and vertical exits move outward (down below the centre, up above it).
        const Vector3 leftOut = c.type == AnimateType::MoveCenterVertical ? Vector3(-200, -150, 0) : c.leftLowFrom;
        const Vector3 rightOut = c.type == AnimateType::MoveCenterVertical ? Vector3(200, 150, 0) : c.rightHighFrom;
        ExpectNear(children[0]->localPosition(), leftOut);
        ExpectNear(children[1]->localPosition(), rightOut);
        if (c.type == AnimateType::MoveBottomToTop) {
            EXPECT_FLOAT_EQ(children[0]->gameObject()->GetComponent<CanvasGroup>()->alpha(), 0.f);
        }

        // A second entrance starts from the recorded pose, not from where the exit left them.
        g->PopStart();
        ExpectNear(children[0]->localPosition(), c.leftLowFrom);
        RunFor(0.7, 0.05);
        ExpectNear(children[0]->localPosition(), {-200, -100, 0});
        ExpectNear(children[1]->localPosition(), {200, 100, 0});
    }
}

TEST_F(UIGroupAnimateTest, FadeTakesImagesAndTextsInTurnAndShowsOtherChildrenAtOnce) {
    UIGroupAnimate* g = Panel(AnimateType::Fade, {{0, 0}});
    Transform* plain = UIFactory::CreateRect("Plain", panel->transform(), {0, 100}, {50, 50});
    Text* text = UIFactory::CreateText("Label", panel->transform(), "Hi", {0, 200}, {100, 50});
    g->easeValuePopIn = 0.6f;

    g->PopStart();
    EXPECT_TRUE(plain->gameObject()->activeSelf()) << "nothing to fade: shown as it is";
    EXPECT_FALSE(text->gameObject()->activeSelf());
    auto* img = children[0]->gameObject()->GetComponent<Image>();
    EXPECT_NEAR(img->color().a, 0.4f, 1e-5);
    // The text is the second to fade, so its turn comes at 0.1 s, not 0.2 s.
    RunFor(0.05, 0.05);
    EXPECT_TRUE(img->gameObject()->activeSelf());
    EXPECT_FALSE(text->gameObject()->activeSelf());
    RunFor(0.1, 0.05);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    RunFor(0.5, 0.05);
    EXPECT_FLOAT_EQ(img->color().a, 1.f);
    EXPECT_FLOAT_EQ(text->color().a, 1.f);

    g->PopEnd();
    RunFor(0.75, 0.05);
    EXPECT_FLOAT_EQ(img->color().a, 0.f);
    EXPECT_FLOAT_EQ(text->color().a, 0.f);
}

// ---- UIGroupFade ----

TEST_F(UIMotionTest, GroupFadeWithTheDefaultsHoldsTwoSecondsThenFadesOutOnce) {
    auto* go = UIFactory::CreateRect("Tip", canvas->transform())->gameObject();
    int fadedOut = 0;
    auto* fade = Woken<UIGroupFade>(go, [](UIGroupFade& f) { f.autoStart = true; });
    fade->onFadeOut.AddListener([&] { ++fadedOut; });
    auto* group = go->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    RunFor(2.0, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_EQ(fadedOut, 0);
    RunFor(0.25, 0.05);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3);  // smoothstep is symmetric about its middle
    RunFor(0.25, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(fadedOut, 1);
    RunFor(1.0, 0.05);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_FALSE(fade->isFading);
}

TEST_F(UIMotionTest, GroupFadeInSkipsEmptyPhasesAndRestartOrFadeOutNeverRepeatTheFadeIn) {
    auto* go = UIFactory::CreateRect("Tip", canvas->transform())->gameObject();
    auto* fade = go->AddComponent<UIGroupFade>();
    auto* group = go->GetComponent<CanvasGroup>();
    int fadedOut = 0;
    fade->onFadeOut.AddListener([&] { ++fadedOut; });
    EXPECT_FALSE(fade->isFading) << "autoStart is off by default";

    fade->StartFade(1.f, 0.f, 1.f, true);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    RunFor(0.25, 0.05);
    EXPECT_NEAR(group->alpha(), 0.15625f, 1e-3);  // smoothstep(0.25)
    RunFor(0.75, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    RunFor(0.5, 0.05);  // no hold: straight into the fade-out
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3);
    RunFor(0.5, 0.05);
    EXPECT_EQ(fadedOut, 1);

    fade->Restart();
    RunFor(0.05, 0.05);
    EXPECT_GT(group->alpha(), 0.99f) << "the fade-out starts again from full, no fade-in";
    RunFor(0.95, 0.05);
    EXPECT_EQ(fadedOut, 2);

    // FadeOut skips the hold of a running fade.
    fade->StartFade(0.f, 5.f, 0.5f, true);
    RunFor(1.0, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    fade->FadeOut();
    RunFor(0.25, 0.05);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3);
    RunFor(0.25, 0.05);
    EXPECT_EQ(fadedOut, 3);

    // Not auto-started: waits for StartFade().
    fade->StartFade(0.f, 0.2f, 0.f, false);
    RunFor(0.5, 0.05);
    EXPECT_EQ(fadedOut, 3);
    fade->StartFade();
    RunFor(0.25, 0.05);
    EXPECT_EQ(fadedOut, 4);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

// ---- UISineColor ----

TEST_F(UIMotionTest, SineColorStartsHalfWayAndSwingsBetweenItsColours) {
    Image* img = UIFactory::CreateImage("Glow", canvas->transform(), {0, 0}, {50, 50});
    auto* sine = img->gameObject()->AddComponent<UISineColor>();
    sine->currentColor = Color::Blue();
    const auto expectColor = [&](Color c) {
        EXPECT_NEAR(img->color().r, c.r, 1e-3);
        EXPECT_NEAR(img->color().g, c.g, 1e-3);
        EXPECT_NEAR(img->color().b, c.b, 1e-3);
    };
    // Period 4: from the middle down to the current colour in 1 s, up to the target at 3 s.
    RunFor(1.0, 0.05);
    expectColor(Color::Blue());
    RunFor(1.0, 0.05);
    expectColor(Color(0.5f, 0, 0.5f, 1));
    RunFor(1.0, 0.05);
    expectColor(Color::Red());

    LogCapture log;
    auto* bare = GameObject::Create("Bare")->AddComponent<UISineColor>();
    EXPECT_TRUE(log.Contains("UISineColor on Bare has no graphic"));
    RunFor(0.1);
    EXPECT_FALSE(bare->graphic);
}

// ---- UIAmnMove ----

TEST_F(UIMotionTest, DrifterWrapsPastTheViewEdgeToTheOtherSide) {
    MakeCamera()->orthographicSize = 10.f;
    auto* go = GameObject::Create("Cloud");
    go->transform()->SetPosition({6.6f, 1, 0});
    auto* mover = Woken<UIAmnMove>(go, [](UIAmnMove& m) { m.moveSpeed = 1.f; });
    EXPECT_FLOAT_EQ(mover->borderV, 6.625f);
    Frames(2, 0.01);
    EXPECT_NEAR(go->transform()->position().x, 6.62f, 1e-4);
    Frames(1, 0.01);
    EXPECT_FLOAT_EQ(go->transform()->position().x, -6.625f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 1.f);
    Frames(1, 0.01);
    EXPECT_NEAR(go->transform()->position().x, -6.615f, 1e-4);

    // Other types stand still; without a main camera nothing starts.
    mover->type = 1;
    Frames(5, 0.01);
    EXPECT_NEAR(go->transform()->position().x, -6.615f, 1e-4);
    Engine::Reset();
    LogCapture log;
    auto* lost = GameObject::Create("Lost")->AddComponent<UIAmnMove>();
    EXPECT_FALSE(lost->isAct);
    EXPECT_TRUE(log.Contains("no main camera"));
    Frames(5, 0.1);
    EXPECT_FLOAT_EQ(lost->transform()->position().x, 0.f);
}

// ---- UIAmnScale ----

TEST_F(UIMotionTest, WiggleBeatsTwicePausesAndRepeatsUntilStopped) {
    auto* go = UIFactory::CreateRect("Gift", canvas->transform())->gameObject();
    go->transform()->SetLocalScale({2, 2, 2});
    auto* amn = go->AddComponent<UIAmnScale>();
    amn->Play();
    amn->Play();  // already playing: nothing more starts
    // The beats start 0.01 s after Play; each step takes 0.1 s and the round pauses for 2 s.
    const struct {
        double at;
        float scale;
    } timeline[] = {{0.11, 2.2f}, {0.21, 2.f}, {0.31, 2.2f}, {0.41, 2.f}, {2.41, 2.f}, {2.51, 2.2f}};
    double now = 0;
    for (const auto& step : timeline) {
        RunFor(step.at - now, 0.01);
        now = step.at;
        EXPECT_NEAR(go->transform()->localScale().x, step.scale, 1e-3) << "at " << step.at;
    }
    EXPECT_TRUE(amn->mIsAct);
    EXPECT_EQ(Tweens::TotalActive(), 1);

    RunFor(0.05, 0.01);  // mid-beat
    amn->Stop();
    EXPECT_EQ(Tweens::TotalActive(), 0);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);
    EXPECT_FALSE(amn->mIsPlay);

    // Played on enabling, stopped on disabling.
    amn->isRunOnEnable = true;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(amn->mIsPlay);
    RunFor(0.05, 0.01);
    go->SetActive(false);
    EXPECT_FALSE(amn->mIsPlay);
    EXPECT_EQ(Tweens::TotalActive(), 0);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);
}

TEST_F(UIMotionTest, WiggleWithRotationTiltsAndNudgesToEachSide) {
    auto* go = UIFactory::CreateRect("Gift", canvas->transform(), {10, 20})->gameObject();
    auto* amn = go->AddComponent<UIAmnScale>();
    amn->scaleType = 1;
    amn->posOffset = {3, 4, 0};
    amn->Play();
    Transform* t = go->transform();
    const auto angle = [&] { return DeltaAngle(0.f, t->localEulerAngles().z); };

    RunFor(0.11, 0.01);
    EXPECT_NEAR(t->localScale().x, 1.1f, 1e-3);
    EXPECT_NEAR(angle(), 5.f, 1e-2);
    ExpectNear(t->localPosition(), {7, 24, 0});
    RunFor(0.1, 0.01);
    EXPECT_NEAR(angle(), 0.f, 1e-2);
    ExpectNear(t->localPosition(), {10, 20, 0});
    RunFor(0.1, 0.01);
    EXPECT_NEAR(angle(), -5.f, 1e-2) << "the short way, not round through 180";
    ExpectNear(t->localPosition(), {13, 24, 0});
    RunFor(0.1, 0.01);
    EXPECT_NEAR(t->localScale().x, 1.f, 1e-3);
    ExpectNear(t->localPosition(), {10, 20, 0});

    LogCapture log;
    auto* odd = GameObject::Create("Odd")->AddComponent<UIAmnScale>();
    odd->scaleType = 5;
    odd->Play();
    EXPECT_FALSE(odd->mIsPlay);
    EXPECT_TRUE(log.Contains("unknown scaleType 5"));
}

// ---- UIHanderMove ----

TEST_F(UIMotionTest, TappingHandLoopsEveryTwoSecondsWithTheRingGrowingAndFading) {
    auto* root = UIFactory::CreateRect("Guide", canvas->transform())->gameObject();
    Transform* hand = UIFactory::CreateImage("Hand", root->transform(), {0, 0}, {80, 100})->transform();
    Image* ring = UIFactory::CreateImage("Ring", root->transform(), {0, 0}, {120, 120});
    auto* guide = Woken<UIHanderMove>(root, [&](UIHanderMove& h) {
        h.trsHander = hand;
        h.trsCircle = ring->transform();
        h.imgCircle = ring;
        h.posEnd = {100, -100, 0};
    });
    ExpectNear(guide->posBegin, {0, 0, 0});
    ExpectNear(ring->transform()->localPosition(), {100, -100, 0});
    Frames(1, 0.05);  // Start: the loops begin with the next frame

    struct Sample {
        double at;  // seconds into a loop
        Vector3 handPos;
        float handScale, ringScale, ringAlpha;
    };
    // The hand and the fade in in-out sine (half-way at half time); the ring grows in out-quad
    // from 0.85 s. -1: not looked at (the loop's own end, where the steps restart).
    const Sample loop[] = {
        {0.5, {50, -50, 0}, 0.95f, 0.f, -1},
        {1.0, {100, -100, 0}, 0.9f, 0.2775f, 1.f},
        {1.35, {-1, 0, 0}, -1, 0.75f, 1.f},
        {1.6, {-1, 0, 0}, -1, 0.9375f, 0.5f},
        {1.85, {-1, 0, 0}, -1, 1.f, 0.f},
        {2.0, {0, 0, 0}, 1.f, -1, -1},
    };
    double now = 0;
    for (int round = 0; round < 2; ++round) {
        for (const Sample& s : loop) {
            const double at = round * 2.0 + s.at;
            RunFor(at - now, 0.05);
            now = at;
            SCOPED_TRACE("at " + std::to_string(at));
            if (s.handPos.x != -1) {
                ExpectNear(hand->localPosition(), s.handPos, 1e-2f);
            }
            if (s.handScale >= 0) {
                EXPECT_NEAR(hand->localScale().x, s.handScale, 1e-3);
                EXPECT_FLOAT_EQ(hand->localScale().z, 1.f);
            }
            if (s.ringScale >= 0) {
                EXPECT_NEAR(ring->transform()->localScale().x, s.ringScale, 1e-3);
            }
            if (s.ringAlpha >= 0) {
                EXPECT_NEAR(ring->color().a, s.ringAlpha, 1e-3);
            }
        }
    }

    LogCapture log;
    GameObject::Create("Empty")->AddComponent<UIHanderMove>();
    Frames(1);
    EXPECT_TRUE(log.Contains("the hand, the ring or the ring's image is not set"));
}

// ---- UIMobileInput ----

TEST_F(UIMotionTest, MobileInputPublishesTheStickAndTheHeldButton) {
    UIMobileInput::IsMoving = UIMobileInput::IsAccelerate = false;
    UIMobileInput::MoveDirection = {0, 0};
    Image* base = UIFactory::CreateImage("Stick", canvas->transform(), {-300, -600}, {200, 200});
    auto* knob = UIFactory::CreateImage("Knob", base->transform(), {0, 0}, {80, 80});
    knob->raycastTarget = false;
    auto* stick = base->gameObject()->AddComponent<UIJoystick>();
    stick->knob = knob->rectTransform();
    Image* accel = UIFactory::CreateImage("btnAccel", canvas->transform(), {300, -600}, {200, 200});
    auto* button = accel->gameObject()->AddComponent<UIPressButton>();
    auto* input = Woken<UIMobileInput>(GameObject::Create("Input"), [&](UIMobileInput& m) {
        m.joystick = stick;
        m.accelButton = button;
    });
    EXPECT_EQ(UIMobileInput::Instance.Get(), input);

    EventSystem& es = EventSystem::Get();
    const Vector2 c = CenterOf(base->gameObject());
    es.PointerDown(0, c);
    es.PointerMove(0, c + Vector2(60, 0));
    es.PointerMove(0, c + Vector2(300, 0));  // beyond the radius: full deflection
    Frames(1);
    EXPECT_TRUE(UIMobileInput::IsMoving);
    EXPECT_NEAR(UIMobileInput::MoveDirection.x, 1.f, 1e-3);
    EXPECT_NEAR(UIMobileInput::MoveDirection.y, 0.f, 1e-3);
    EXPECT_NEAR(knob->rectTransform()->anchoredPosition().x, 100.f, 1e-2);
    es.PointerMove(0, c + Vector2(0, -50));
    es.PointerDown(1, CenterOf(accel->gameObject()));
    Frames(1);
    EXPECT_NEAR(UIMobileInput::MoveDirection.y, -0.5f, 1e-3);
    EXPECT_TRUE(UIMobileInput::IsAccelerate);

    // Let go: not moving, the last direction kept; the button is held until its own finger lifts.
    es.PointerUp(0, c + Vector2(0, -50));
    Frames(1);
    EXPECT_FALSE(UIMobileInput::IsMoving);
    EXPECT_NEAR(UIMobileInput::MoveDirection.y, -0.5f, 1e-3);
    EXPECT_TRUE(UIMobileInput::IsAccelerate);
    EXPECT_NEAR(knob->rectTransform()->anchoredPosition().y, 0.f, 1e-3);

    es.PointerDown(0, c);
    es.PointerMove(0, c + Vector2(30, 40));
    Frames(1);
    ASSERT_TRUE(UIMobileInput::IsMoving);
    input->SetEnabled(false);
    EXPECT_FALSE(UIMobileInput::IsMoving);
    EXPECT_FALSE(UIMobileInput::IsAccelerate);
    EXPECT_FLOAT_EQ(UIMobileInput::MoveDirection.x, 0.f);
    EXPECT_FLOAT_EQ(UIMobileInput::MoveDirection.y, 0.f);

    // Without controls it reads "not accelerating" and leaves the stick state alone.
    input->joystick = nullptr;
    input->accelButton = nullptr;
    input->SetEnabled(true);
    Frames(1);
    EXPECT_FALSE(UIMobileInput::IsAccelerate);
    EXPECT_FALSE(UIMobileInput::IsMobile()) << "the desktop build is not a mobile platform";
}

// ---- a look at it ----

class UIMotionPictureTest : public UIMotionTest {
protected:
    static std::filesystem::path ShotDir() {
        if (const char* d = std::getenv("JJ_SCREENSHOT_DIR"); d && *d) return d;
        return std::filesystem::temp_directory_path();
    }
    SDL_Surface* Shoot(const std::string& name) {
        const std::string file = (ShotDir() / name).string();
        RenderSystem::Get().RequestScreenshot(file);
        Frames(1, 0.05);
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return s;
    }
    // Screen point (bottom-left origin) to picture pixel.
    static SDL_Color At(SDL_Surface* s, int x, int y) { return jjtest::PixelAt(s, x, 1919 - y); }
};

TEST_F(UIMotionPictureTest, AHandHintAndAStarEntranceHalfWay) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(1080, 1920));
    auto ui = SpriteAtlas::Load("atlas/UI");
    auto board = SpriteAtlas::Load("atlas/Board");
    ASSERT_TRUE(ui && board) << "the atlases are built with the project";
    ASSERT_TRUE(ui->GetSprite("hand_pointer"));

    const Color sky = Color::FromBytes(120, 190, 230);
    UIFactory::CreateImage("Back", canvas->transform(), {0, 0}, {1080, 1920}, sky);

    // Three stars entering one after another from 0.7 s, scale type: at 1.1 s they stand at 0.8,
    // 0.6 and 0.4 of their size.
    GameObject* stars = UIFactory::CreateRect("Stars", canvas->transform(), {0, 500}, {900, 300})->gameObject();
    for (int i = 0; i < 3; ++i) {
        UIFactory::CreateImage("Star" + std::to_string(i), stars->transform(), {-300.f + 300.f * i, 0}, {240, 240},
                               Color::White(), ui->GetSprite("star_lit"));
    }
    auto* group = Woken<UIGroupAnimate>(stars, [](UIGroupAnimate& g) {
        g.animateType = AnimateType::Scale;
        g.easePopIn = Ease::Linear;
        g.delayTime = 0.7f;
    });

    // A button to tap and the hand hint pointing at it.
    Image* target = UIFactory::CreateImage("btnPlay", canvas->transform(), {0, -300}, {360, 150}, Color::White(),
                                           ui->GetSprite("button_green"));
    target->type = Image::Type::Sliced;
    GameObject* guide = UIFactory::CreateRect("Guide", canvas->transform(), {0, 0}, {1080, 1920})->gameObject();
    Image* ring = UIFactory::CreateImage("Ring", guide->transform(), {0, 0}, {220, 220},
                                         Color::FromBytes(255, 240, 120), board->GetSprite("particle_ring"));
    Image* hand = UIFactory::CreateImage("Hand", guide->transform(), {220, -520}, {160, 192}, Color::White(),
                                         ui->GetSprite("hand_pointer"));
    hand->rectTransform()->SetPivot(Vector2(0.4f, 0.94f));  // the fingertip
    Woken<UIHanderMove>(guide, [&](UIHanderMove& h) {
        h.trsHander = hand->transform();
        h.trsCircle = ring->transform();
        h.imgCircle = ring;
        h.posEnd = {40, -320, 0};
    });

    Frames(1, 0.05);
    RunFor(1.05, 0.05);  // the shot is the next frame: 1.1 s into the loop and the entrance
    SDL_Surface* shot = Shoot("ui_motion_hand_mid.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(ring->transform()->localScale().x, 0.3f);
    EXPECT_NEAR(ring->color().a, 1.f, 1e-3);
    EXPECT_NEAR(group->transform()->GetChild(0)->localScale().x, 0.8f, 1e-3);
    EXPECT_NEAR(group->transform()->GetChild(2)->localScale().x, 0.4f, 1e-3);

    // Widths of the stars along their middle row: the first is whole, the later ones smaller.
    const auto widthAt = [&](int cx) {
        int w = 0;
        for (int x = cx - 150; x < cx + 150; ++x) {
            const SDL_Color p = At(shot, x, 960 + 500);
            if (std::abs(p.r - 120) + std::abs(p.g - 190) + std::abs(p.b - 230) > 40) ++w;
        }
        return w;
    };
    const int w0 = widthAt(240), w1 = widthAt(540), w2 = widthAt(840);
    EXPECT_GT(w0, w1 + 20);
    EXPECT_GT(w1, w2 + 20);
    // The glove's white just below the fingertip, which is near the button's centre.
    const Vector3 tip = hand->transform()->localPosition();
    const SDL_Color glove = At(shot, 540 + static_cast<int>(tip.x), 960 + static_cast<int>(tip.y) - 40);
    EXPECT_GT(glove.r, 200);
    EXPECT_GT(glove.g, 200);
    EXPECT_GT(glove.b, 200);
    SDL_FreeSurface(shot);
}

}  // namespace
