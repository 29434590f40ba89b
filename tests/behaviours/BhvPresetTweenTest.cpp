// Preset tweens: one animation at a time, their values and lengths, and disabling mid-way.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EngineFixture.h"
#include "behaviours/PresetTween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using namespace engine;
using Type = PresetTween::TweenType;

namespace {

// Plays preset animations on a button-like object and checks their lengths, peak and end values,
// and the rule that one component runs one animation at a time. Make builds the object, stores it
// and its image in the fixture, and runs one frame; the test then calls RunTween and lets time
// pass with Frames or RunFor. Progress is read from isTween, from the handle given by
// runningTween, and from the object's scale, angle and image alpha.
class PresetTweenTest : public jjtest::EngineTest {
protected:
    // Overwrites go and img, so a test that calls it again sees the newest object. Without an
    // image img is not assigned, and such a test must not read it. The duration can still be
    // changed on the returned component, because RunTween reads it when the animation starts.
    PresetTween* Make(Type type, float power = 1.f, bool withImage = true) {
        go = GameObject::Create("btn");
        if (withImage) img = go->AddComponent<Image>();
        auto* p = go->AddComponent<PresetTween>();
        p->type = type;
        p->power = power;
        Frames(1);  // Start records the rest scale
        return p;
    }
    GameObject* go = nullptr;
    Image* img = nullptr;
};

TEST_F(PresetTweenTest, ASecondRunWhileOneRunsDoesNothingAndOneAfterItPlaysAgain) {
    auto* p = Make(Type::PunchScale);
    p->RunTween();
    ASSERT_TRUE(p->isTween);
    const Tween first = p->runningTween();
    Frames(3);
    p->RunTween();
    // The handle must still be the same one: a second run neither restarts the punch nor stacks
    // another on top, which would disturb the scale it returns to.
    EXPECT_TRUE(p->runningTween() == first);
    EXPECT_NE(go->transform()->localScale(), Vector3(1));
    RunFor(0.35);
    EXPECT_FALSE(p->isTween);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1));  // a punch ends where it began
    p->RunTween();
    EXPECT_TRUE(p->isTween);
    // The finished tween is not reused; playing again produces a new handle.
    EXPECT_FALSE(p->runningTween() == first);
}

TEST_F(PresetTweenTest, FadeInOutWithGreatPowerGoesDownToZeroAndNotBelow) {
    auto* p = Make(Type::FadeInOut, 2.f);
    p->RunTween();
    float lowest = 1.f;
    for (int f = 0; f < 30; ++f) {
        Frames(1, 0.01);
        // The alpha is back at 1 when the animation ends, so its lowest value has to be collected
        // frame by frame.
        lowest = std::min(lowest, img->color().a);
        ASSERT_GE(img->color().a, 0.f);
    }
    EXPECT_NEAR(lowest, 0.f, 1e-4f);
    RunFor(0.1);
    EXPECT_FLOAT_EQ(img->color().a, 1.f);
    EXPECT_FALSE(p->isTween);
}

TEST_F(PresetTweenTest, AnimationLengthsAndEnds) {
    struct Case {
        Type type;
        // JellyBounce is three steps of 0.33 of the duration each, hence 0.99: with 0.6 s it ends
        // at 0.594 s.
        float length;  // as a fraction of duration
        Vector3 endScale;
        float endAlpha;
    };
    // FadeWave is the one preset here that does not return to its start: with power 0.5 it ends at
    // scale 1 + 0.5 and fully transparent.
    const Case cases[] = {
        {Type::PunchScale, 1.f, Vector3(1), 1.f},
        {Type::PunchRotate, 1.f, Vector3(1), 1.f},
        {Type::FadeInOut, 1.f, Vector3(1), 1.f},
        {Type::FadeWave, 1.f, Vector3(1.5f), 0.f},
        {Type::JellyBounce, 0.99f, Vector3(1), 1.f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        auto* p = Make(c.type, 0.5f);
        p->duration = 0.6f;
        p->RunTween();
        EXPECT_NEAR(p->runningTween().Duration(), 0.6f * c.length, 1e-5f) << static_cast<int>(c.type);
        // The end is bracketed from both sides. For a length of 0.6 s the tween must still run at
        // about 0.55 s and be over at about 0.65 s.
        RunFor(0.6 * c.length - 0.05);
        EXPECT_TRUE(p->isTween) << static_cast<int>(c.type);
        RunFor(0.1);
        EXPECT_FALSE(p->isTween) << static_cast<int>(c.type);
        EXPECT_NEAR(glm::distance(go->transform()->localScale(), c.endScale), 0.f, 1e-5f) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(img->color().a, c.endAlpha) << static_cast<int>(c.type);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.f, 1e-3f) << static_cast<int>(c.type);
    }
}

TEST_F(PresetTweenTest, JellyBounceSquashesThenStretches) {
    auto* p = Make(Type::JellyBounce, 1.f);
    p->duration = 0.3f;
    p->RunTween();
    // Three frames of 0.033 s make 0.099 s, exactly one step, so the scale is read where the
    // squash peaks; three more frames reach the peak of the stretch.
    Frames(3, 0.033);  // each step lasts 0.33 x 0.3 s
    EXPECT_NEAR(go->transform()->localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(go->transform()->localScale().y, 0.9f, 1e-4f);
    Frames(3, 0.033);
    EXPECT_NEAR(go->transform()->localScale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(go->transform()->localScale().y, 1.05f, 1e-4f);
}

TEST_F(PresetTweenTest, DisablingTheObjectMidwayKillsTheAnimationAndFreesTheNextRun) {
    auto* p = Make(Type::JellyBounce);
    p->RunTween();
    Frames(3);
    // Disabling kills the tween where it is, and the scale is left at its midway value instead of
    // being put back.
    go->SetActive(false);
    EXPECT_FALSE(p->isTween);
    EXPECT_FALSE(p->runningTween().IsActive());
    const Vector3 left = go->transform()->localScale();
    RunFor(0.5);
    EXPECT_EQ(go->transform()->localScale(), left);
    go->SetActive(true);
    p->RunTween();
    EXPECT_TRUE(p->isTween);
    RunFor(0.35);
    // The new run starts from a distorted scale yet ends at 1, so it works with the rest scale
    // recorded at Start, not with the scale it found.
    EXPECT_EQ(go->transform()->localScale(), Vector3(1));
}

TEST_F(PresetTweenTest, FadesWithoutAGraphicAreRefusedWithALogLine) {
    LogCapture log;
    auto* p = Make(Type::FadeWave, 1.f, false);
    p->RunTween();
    // A refused run must not leave isTween set, or the PunchRotate run below, which needs no
    // graphic, would be blocked as a second run.
    EXPECT_FALSE(p->isTween);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1));
    EXPECT_TRUE(log.Contains("PresetTween on btn has no UI graphic to fade"));
    p->type = Type::PunchRotate;
    p->RunTween();
    EXPECT_TRUE(p->isTween);
}

}  // namespace
