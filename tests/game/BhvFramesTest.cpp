// Colour blink and lifetime behaviours: their timing rules frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/EngineFixture.h"
#include "behaviours/BhvColorAllInOne.h"
#include "behaviours/BhvLifeTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Frames up to a second long, so timings can be given in exact binary fractions.
class BhvFramesTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the longer frame cap is written over whatever it leaves.
        EngineTest::SetUp();
        E().maximumDeltaTime = 1.f;
    }
};

const Color kInit = Color::Red();
const Color kGlow = Color::Blue();

// With quarter-second frames, frame 4 only reaches 1 s and frame 5 makes the first switch.
// Counting again from 0, frame 9 reaches 1 s and frame 10 switches back.
TEST_F(BhvFramesTest, BlinkShowsTheGlowFirstThenSwitchesOnceIntervalIsExceeded) {
    auto* go = GameObject::Create("img");
    auto* img = go->AddComponent<Image>();
    // Set before any frame runs, because the blink takes its resting colour from the image.
    img->SetColor(kInit);
    auto* blink = go->AddComponent<BhvColorAllInOne>();
    blink->colorGlow = kGlow;
    blink->interval = 1.f;
    // Quarter-second frames: the change comes on the frame that passes 1 s, and the count
    // restarts from 0 there.
    const std::vector<Color> expected = {kGlow, kGlow, kGlow, kGlow, kInit, kInit, kInit, kInit, kInit, kGlow};
    for (std::size_t f = 0; f < expected.size(); ++f) {
        Frames(1, 0.25);
        EXPECT_EQ(img->color(), expected[f]) << "frame " << f + 1;
    }
    // One step per switch, at frames 5 and 10; the index is not folded back to 0 after a full
    // cycle.
    EXPECT_EQ(blink->mIndex, 2);
    EXPECT_EQ(blink->mColorInit, kInit);
}

TEST_F(BhvFramesTest, BlinkTurnedOffFreezesAndResetRestoresTheFirstColour) {
    auto* go = GameObject::Create("img");
    auto* img = go->AddComponent<Image>();
    img->SetColor(kInit);
    auto* blink = go->AddComponent<BhvColorAllInOne>();
    blink->colorGlow = kGlow;
    Frames(2, 0.25);
    ASSERT_EQ(img->color(), kGlow);
    blink->isEnable = false;
    // Three seconds of frames while disabled: neither the colour nor the index may move.
    Frames(12, 0.25);
    EXPECT_EQ(img->color(), kGlow);
    EXPECT_EQ(blink->mIndex, 0);
    // Reset has to work while the blink is still disabled.
    blink->Reset();
    EXPECT_EQ(img->color(), kInit);
}

TEST_F(BhvFramesTest, BlinkWithoutAnImageSaysSoAndDoesNothing) {
    // Capturing starts before the component exists, so the message is caught whether it comes on
    // adding, on a frame or on Reset.
    LogCapture log;
    auto* go = GameObject::Create("plain");
    auto* blink = go->AddComponent<BhvColorAllInOne>();
    Frames(10, 0.25);
    blink->Reset();
    EXPECT_TRUE(log.Contains("BhvColorAllInOne on plain has no Image"));
}

struct LifeCase {
    double dt;
    float lifeTimeMax;
    int endFrame;  // the frame (from 1) whose update ends the life
};

TEST_F(BhvFramesTest, LifetimeEndsOnTheFirstFrameBelowZeroNotTheOneReachingIt) {
    const LifeCase cases[] = {
        {0.25, 1.f, 5},   // 1 -> 0 exactly on frame 4; frame 5 goes below
        {0.5, 1.f, 3},    // 0 on frame 2
        {0.3, 1.f, 4},    // 0.7, 0.4, 0.1, -0.2
        {0.25, 0.f, 1},   // no life at all: the first frame ends it
    };
    for (const LifeCase& c : cases) {
        Engine::Reset();
        // Set again after each reset, so that the half-second case does not depend on what the
        // reset leaves.
        E().maximumDeltaTime = 1.f;
        auto* go = GameObject::Create("fx");
        // Kept inactive until the maximum, mode and listener are set, so the life starts from the
        // case's values and not the defaults.
        go->SetActive(false);
        auto* life = go->AddComponent<BhvLifeTime>();
        life->lifeTimeMax = c.lifeTimeMax;
        life->destoryMode = BhvLifeTime::DestoryMode::Hide;
        int ends = 0;
        bool activeDuringEvent = false;
        life->onLifeTimeEnd.AddListener([&] {
            ++ends;
            activeDuringEvent = go->activeSelf();
        });
        go->SetActive(true);
        // Two spare frames let a late end show up as a failed count; a correct run leaves the loop
        // at endFrame, when the object is hidden.
        for (int f = 1; f <= c.endFrame + 2 && go->activeSelf(); ++f) {
            Frames(1, c.dt);
            EXPECT_EQ(ends, f >= c.endFrame ? 1 : 0) << "dt " << c.dt << " frame " << f;
        }
        EXPECT_EQ(ends, 1) << "dt " << c.dt;
        EXPECT_TRUE(activeDuringEvent) << "the event comes before the object is hidden";
        EXPECT_FALSE(go->activeSelf());
        EXPECT_FLOAT_EQ(life->lifeTime, c.lifeTimeMax) << "refilled for the next use";
    }
}

TEST_F(BhvFramesTest, HiddenLifetimeRunsAgainWhenShownAgainAndDestroyModeRemovesTheObject) {
    auto* go = GameObject::Create("pooled");
    go->SetActive(false);
    auto* life = go->AddComponent<BhvLifeTime>();
    life->lifeTimeMax = 0.5f;
    life->destoryMode = BhvLifeTime::DestoryMode::Hide;
    int ends = 0;
    life->onLifeTimeEnd.AddListener([&] { ++ends; });
    go->SetActive(true);
    // The life runs 0.25, 0, -0.25, so it ends on frame 3 and the fourth frame passes with the
    // object hidden.
    Frames(4, 0.25);
    ASSERT_FALSE(go->activeSelf());
    go->SetActive(true);
    // The refilled 0.5 s is exactly 0 after two frames, which still counts as alive.
    Frames(2, 0.25);
    EXPECT_TRUE(go->activeSelf());
    Frames(1, 0.25);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(ends, 2);

    // Held through a Ref, which tests false once the object is destroyed; a raw pointer could not
    // show that.
    Ref<GameObject> doomed = GameObject::Create("once");
    // The mode is left at its default, which destroys the object.
    doomed->AddComponent<BhvLifeTime>()->lifeTimeMax = 0.25f;
    Frames(1, 0.25);
    EXPECT_TRUE(doomed);
    Frames(1, 0.25);
    EXPECT_FALSE(doomed);
}

}  // namespace
