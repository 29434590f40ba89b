// Sprite clips, colour blink and lifetime behaviours: their timing rules frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "behaviours/BhvAtlasAnimate.h"
#include "behaviours/BhvColorAllInOne.h"
#include "behaviours/BhvLifeTime.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Frames up to a second long, so timings can be given in exact binary fractions.
class BhvFramesTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base SetUp, so that nothing done there can replace it. The longest frame
        // used below is 0.5 s.
        E().maximumDeltaTime = 1.f;
    }
};

const Color kInit = Color::Red();
const Color kGlow = Color::Blue();

TEST_F(BhvFramesTest, BlinkShowsTheGlowFirstThenSwitchesOnceIntervalIsExceeded) {
    auto* go = GameObject::Create("img");
    auto* img = go->AddComponent<Image>();
    // The image has its colour before the blink is added, because the blink remembers the colour
    // it finds as mColorInit and goes back to it.
    img->SetColor(kInit);
    auto* blink = go->AddComponent<BhvColorAllInOne>();
    blink->colorGlow = kGlow;
    blink->interval = 1.f;
    // Quarter-second frames: the change comes on the frame that passes 1 s, and the count
    // restarts from 0 there.
    const std::vector<Color> expected = {kGlow, kGlow, kGlow, kGlow, kInit, kInit, kInit, kInit, kInit, kGlow};
    // The count is 1.0 on frame 4, which does not exceed the interval; frame 5 makes it 1.25 and
    // switches. From 0 again, frame 9 reaches 1.0 and frame 10 switches back.
    for (std::size_t f = 0; f < expected.size(); ++f) {
        Frames(1, 0.25);
        EXPECT_EQ(img->color(), expected[f]) << "frame " << f + 1;
    }
    // mIndex went up once for each of the two switches, on frames 5 and 10. The glow shown at the
    // start does not count.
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
    // Three seconds pass while disabled: the image keeps the glow rather than falling back, and
    // mIndex does not move.
    Frames(12, 0.25);
    EXPECT_EQ(img->color(), kGlow);
    EXPECT_EQ(blink->mIndex, 0);
    // Reset works while the blink is disabled, and restores the remembered colour.
    blink->Reset();
    EXPECT_EQ(img->color(), kInit);
}

TEST_F(BhvFramesTest, BlinkWithoutAnImageSaysSoAndDoesNothing) {
    LogCapture log;
    auto* go = GameObject::Create("plain");
    auto* blink = go->AddComponent<BhvColorAllInOne>();
    Frames(10, 0.25);
    // Both the frame updates and Reset have to cope with the absent Image. The log line names the
    // object so that it can be found in a scene.
    blink->Reset();
    EXPECT_TRUE(log.Contains("BhvColorAllInOne on plain has no Image"));
}

// One lifetime run: frame length in seconds, life in seconds, and the frame on which it must end.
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
        // Each case starts from a reset engine, so the frame limit from SetUp is set again instead
        // of being counted on to survive.
        Engine::Reset();
        E().maximumDeltaTime = 1.f;
        auto* go = GameObject::Create("fx");
        // Inactive until the fields are set, so that the life starts from this case's lifeTimeMax
        // and mode.
        go->SetActive(false);
        auto* life = go->AddComponent<BhvLifeTime>();
        life->lifeTimeMax = c.lifeTimeMax;
        life->destoryMode = BhvLifeTime::DestoryMode::Hide;
        int ends = 0;
        bool activeDuringEvent = false;
        // The listener records whether the object is still active at the moment of the event,
        // which cannot be told after the frame has finished.
        life->onLifeTimeEnd.AddListener([&] {
            ++ends;
            activeDuringEvent = go->activeSelf();
        });
        go->SetActive(true);
        // Leaves the loop once the object is hidden. The two spare frames matter if hiding fails:
        // they would show a second event or a life that runs on.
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
    // 0.5 falls to 0.25, then 0, then -0.25, so the life ends on the third frame and the fourth
    // finds the object hidden.
    Frames(4, 0.25);
    ASSERT_FALSE(go->activeSelf());
    go->SetActive(true);
    // Showing it again gives a full life: two frames bring it to 0 and it is still active, and the
    // third ends it. A life left unfilled would end on the first.
    Frames(2, 0.25);
    EXPECT_TRUE(go->activeSelf());
    Frames(1, 0.25);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(ends, 2);

    // Held by Ref because the object is destroyed during the test: the Ref then tests false, where
    // a plain pointer would dangle. The mode is left at its default, which destroys.
    Ref<GameObject> doomed = GameObject::Create("once");
    doomed->AddComponent<BhvLifeTime>()->lifeTimeMax = 0.25f;
    Frames(1, 0.25);
    EXPECT_TRUE(doomed);
    Frames(1, 0.25);
    EXPECT_FALSE(doomed);
}

// Gives the clip tests an object with a sprite renderer and a player holding two clips of real
// atlas sprites, one that stops at its end and one that loops.
class BhvAtlasAnimateTest : public BhvFramesTest {
protected:
    void SetUp() override {
        BhvFramesTest::SetUp();
        atlas = SpriteAtlas::Load("atlas/Fruits");
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body, so
        // no test goes on with the pointers below still null.
        ASSERT_NE(atlas, nullptr) << "the Fruits atlas is built with the game";
        go = GameObject::Create("anim");
        sprite = go->AddComponent<SpriteRenderer>();
        anim = go->AddComponent<BhvAtlasAnimate>();
        anim->atlas = atlas;
        // The number is the length of the whole clip: 0.4 s over four frames gives 0.1 s each, as
        // does 0.3 s over three for the looping clip.
        anim->AddAnimation("walk", {"fruit_1", "fruit_2", "fruit_3", "fruit_4"}, 0.4f, false);
        anim->AddAnimation("spin", {"fruit_101", "fruit_102", "fruit_103"}, 0.3f, true);
    }
    std::shared_ptr<SpriteAtlas> atlas;
    GameObject* go = nullptr;
    SpriteRenderer* sprite = nullptr;
    BhvAtlasAnimate* anim = nullptr;
};

TEST_F(BhvAtlasAnimateTest, NonLoopingClipAtDoubleSpeedSteps50msApartAndStaysOnItsLastFrame) {
    EXPECT_FLOAT_EQ(anim->animateDic.at("walk").frameTime, 0.1f);
    // Speed 2 halves the 0.1 s frame time to 0.05 s. The first sprite is shown by Play itself,
    // before a frame has run.
    anim->Play("walk", 2.f);
    EXPECT_TRUE(anim->isPlaying);
    EXPECT_EQ(anim->frameName(), "fruit_1");
    EXPECT_EQ(sprite->sprite, atlas->GetSprite("fruit_1"));
    // 1/80 s frames: the clip moves on every 4th (0.05 s), never two steps in one frame.
    const char* expected[] = {"fruit_1", "fruit_1", "fruit_1", "fruit_2", "fruit_2", "fruit_2", "fruit_2", "fruit_3",
                              "fruit_3", "fruit_3", "fruit_3", "fruit_4"};
    for (std::size_t f = 0; f < std::size(expected); ++f) {
        Frames(1, 1.0 / 80);
        EXPECT_EQ(anim->frameName(), expected[f]) << "frame " << f + 1;
    }
    // The last sprite gets its full 0.05 s too: the clip has reached it but still counts as
    // playing until four more frames have passed.
    EXPECT_TRUE(anim->isPlaying);
    Frames(4, 1.0 / 80);
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(anim->animateIndex, 3);
    EXPECT_EQ(anim->frameName(), "fruit_4");
    EXPECT_EQ(sprite->sprite, atlas->GetSprite("fruit_4"));
    // A long frame still moves one step only.
    anim->Play("walk", 1.f);
    // Half a second would cover five steps of 0.1 s; the clip takes one and does not skip sprites
    // to catch up.
    Frames(1, 0.5);
    EXPECT_EQ(anim->frameName(), "fruit_2");
}

TEST_F(BhvAtlasAnimateTest, LoopingClipWrapsAndPlayRestartsFromTheFirstFrame) {
    anim->Play("spin");
    // The three steps go to fruit_102, fruit_103 and back to fruit_101.
    Frames(3, 0.1);
    EXPECT_EQ(anim->frameName(), "fruit_101");
    EXPECT_EQ(anim->animateIndex, 0);
    Frames(1, 0.1);
    EXPECT_EQ(anim->frameName(), "fruit_102");
    // Playing the clip that is already running starts it over instead of being ignored.
    anim->Play("spin");
    EXPECT_EQ(anim->animateIndex, 0);
    EXPECT_EQ(anim->frameName(), "fruit_101");
    anim->Stop();
    Frames(5, 0.1);
    EXPECT_EQ(anim->frameName(), "fruit_101");
    // Removing the clip being played does not pull it from under the player.
    anim->Play("spin");
    // The clip leaves animateDic in the middle of play, yet the next step still finds its frames.
    anim->RemoveAnimation("spin");
    Frames(1, 0.1);
    EXPECT_EQ(anim->frameName(), "fruit_102");
}

TEST_F(BhvAtlasAnimateTest, UnknownKeysAndClipsWithoutFramesAreRefusedWithALogLine) {
    LogCapture log;
    anim->Play("walk");
    anim->Play("run");
    // A refused key leaves the running clip as it was, neither stopped nor replaced.
    EXPECT_EQ(anim->currentClip.name, "walk");
    EXPECT_TRUE(anim->isPlaying);
    EXPECT_TRUE(log.Contains("BhvAtlasAnimate on anim: no clip run"));
    anim->AddAnimation("empty", {}, 1.f, true);
    EXPECT_EQ(anim->animateDic.count("empty"), 0u);
    EXPECT_TRUE(log.Contains("BhvAtlasAnimate: clip empty has no frames"));
    anim->ClearAll();
    anim->Play("walk");
    // Play on a missing key must not add it: a map lookup that inserts what it does not find would
    // leave one entry here.
    EXPECT_EQ(anim->animateDic.size(), 0u);
}

}  // namespace
