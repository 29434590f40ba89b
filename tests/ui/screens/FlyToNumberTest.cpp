// Reward widgets: images bursting out of a pool and flying to a target, the rolling number and
// its formats, and the floating tip. A picture of a burst is written to $JJ_SCREENSHOT_DIR (else
// the temp folder) as flyto_burst.png for a look.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "game/EffectsTestSupport.h"
#include "engine/RenderTestSupport.h"
#include "engine/UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/MyRandom.h"
#include "ui/screens/UIImageFlyTo.h"
#include "ui/screens/UIRollNumber.h"
#include "ui/screens/UITipsFly.h"

using namespace engine;

namespace {

// ---------------------------------------------------------------- UIImageFlyTo

class FlyToTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Radii, step times and jump heights are drawn at random; a fixed seed repeats the same
        // draws in each run, so a range check cannot pass once and fail the next time.
        VellUtils::MyRandom::SetSeed(7);
    }
    void TearDown() override {
        // The seed is shared by the whole process, so it is given back here; otherwise later tests
        // would go on drawing from it.
        VellUtils::MyRandom::ResetSeed();
        EngineTest::TearDown();
    }

    // A pool object holding a template image of scale (2, 2, 2) and three copies, with the widget.
    UIImageFlyTo* MakeFlyTo(Vector3 at = {0, 0, 0}) {
        GameObject* root = GameObject::Create("coins");
        root->transform()->SetPosition(at);
        // Kept inactive while the template, the pool size and the widget are put in place, so the
        // pool wakes with its settings and template ready.
        root->SetActive(false);
        GameObject* coin = GameObject::Create("coin", root->transform());
        coin->transform()->SetLocalScale({2, 2, 2});
        pool = root->AddComponent<BhvEasyPool>();
        pool->initCacheSize = 3;
        UIImageFlyTo* fly = root->AddComponent<UIImageFlyTo>();
        root->SetActive(true);
        // Every image a burst takes is told here, by its index.
        fly->onParticleEmit = [this](GameObject* image, int i, int n) {
            // Keyed by index, so a second burst overwrites the entries of the first, while counts
            // keeps growing. The pool must already count the image as taken when this runs.
            images[i] = image;
            counts.push_back(n);
            EXPECT_FALSE(pool->IsFree(image));
        };
        return fly;
    }
    // Images handed out and not yet returned (the template is switched off).
    int Out() const {
        // Relies on returned images being switched off. The template is a child too, but an
        // inactive one, so it adds nothing.
        int n = 0;
        for (Transform* c : pool->transform()->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    static float AngleDeg(Vector3 d) {
        // atan2 gives -180 to 180 degrees; negative angles are turned into 0 to 360, so -90
        // becomes 270. Values from -0.5 up to 0 are left alone: rounding may put an image due at 0
        // at -0.01, which has to compare as near 0 and not as 359.99.
        float a = std::atan2(d.y, d.x) * 180.f / std::numbers::pi_v<float>;
        return a < -0.5f ? a + 360.f : a;
    }

    // Set by MakeFlyTo. Neither this nor the pointers in images own anything; they are good while
    // the pool's object lives.
    BhvEasyPool* pool = nullptr;
    std::map<int, GameObject*> images;
    std::vector<int> counts;
};

TEST_F(FlyToTest, WithoutPausesEveryImageLeavesAtOnceFliesStraightAndComesBack) {
    UIImageFlyTo* fly = MakeFlyTo();
    fly->spawnType = UIImageFlyTo::SpawnType::Liner;
    fly->moveType = UIImageFlyTo::MoveType::Liner;
    // With no pause between images the whole burst is taken inside the Emit call, which is why the
    // checks below need no frame first.
    fly->emitTime = 0;
    fly->emitCount = 5;  // more than the pool holds: it grows
    fly->startPosition = {100, 50, 0};
    fly->Emit(Vector3(500, 250, 0), 0, 0.5f);

    ASSERT_EQ(images.size(), 5u);
    // Five calls, each told the full count of 5 and not a running number.
    EXPECT_EQ(counts, std::vector<int>(5, 5));
    EXPECT_EQ(Out(), 5);
    EXPECT_EQ(fly->targetPosition, Vector3(500, 250, 0));
    for (auto& [i, img] : images) {
        EXPECT_EQ(img->transform()->position(), Vector3(100, 50, 0));
        EXPECT_EQ(img->transform()->localScale(), Vector3(2, 2, 2)) << "no burst: the scale comes back at once";
    }
    // Drawn on top: the last one taken is the last child.
    EXPECT_EQ(pool->transform()->GetChild(pool->transform()->childCount() - 1)->gameObject(), images[4]);

    // Waiting 0.3 s, then on the straight line.
    RunFor(0.25);
    // The clock stands at 0.25 s, still inside the 0.3 s wait.
    EXPECT_EQ(images[0]->transform()->position(), Vector3(100, 50, 0));
    // Now at 0.55 s, about the middle of the flight that lasts from 0.3 to 0.8 s.
    RunFor(0.3);
    for (auto& [i, img] : images) {
        const Vector3 p = img->transform()->position();
        EXPECT_GT(p.x, 100.f);
        EXPECT_LT(p.x, 500.f);
        // The line rises 200 over a run of 400, a slope of 0.5. Checking y against x, and not
        // against time, keeps this true for whatever easing the flight has.
        EXPECT_NEAR(p.y - 50.f, (p.x - 100.f) * 0.5f, 1e-2f);
    }
    // Landed at 0.8 s; shrinking from 1.1 s; back in the pool at 1.4 s with their scale.
    RunFor(0.3);
    // At 0.85 s the images rest on the target at full size, before the shrink begins.
    EXPECT_NEAR(glm::length(images[2]->transform()->position() - Vector3(500, 250, 0)), 0.f, 1e-3f);
    EXPECT_EQ(images[2]->transform()->localScale(), Vector3(2, 2, 2));
    RunFor(0.4);
    // At 1.25 s the shrink is half way through its time: the images are small but still count as
    // taken.
    EXPECT_EQ(Out(), 5);
    EXPECT_LT(images[2]->transform()->localScale().x, 1.f);
    RunFor(0.2);
    // At 1.45 s, just after the shrink ends, all are back. The scale must be restored on the way,
    // or the next burst would start from shrunken images.
    EXPECT_EQ(Out(), 0);
    for (auto& [i, img] : images) {
        EXPECT_TRUE(pool->IsFree(img));
        EXPECT_EQ(img->transform()->localScale(), Vector3(2, 2, 2));
    }
    // A tween left over here could still move an image after the pool had handed it out again.
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(FlyToTest, PausedImagesLeaveOneByOneAndJumpOffTheStraightLine) {
    UIImageFlyTo* fly = MakeFlyTo();
    fly->spawnType = UIImageFlyTo::SpawnType::Liner;
    fly->moveType = UIImageFlyTo::MoveType::JumpTo;
    // The pause sets both the spacing and the wait before leaving: images are taken at 0, 0.1, 0.2
    // and 0.3 s, and the first stays at scale 0 until 0.1 s.
    fly->emitTime = 0.1f;
    fly->moveDelayTime = 0;
    fly->startPosition = {0, 0, 0};
    fly->Emit(Vector3(600, 0, 0), 4, 1.f);

    EXPECT_EQ(Out(), 1);
    // Taken and waiting out its pause, unseen.
    EXPECT_EQ(images[0]->transform()->localScale(), Vector3(0, 0, 0));
    RunFor(0.12);
    // At 0.12 s the second image has just been taken, and the first has finished its pause and got
    // its scale back.
    EXPECT_EQ(Out(), 2);
    EXPECT_EQ(images[0]->transform()->localScale(), Vector3(2, 2, 2));
    RunFor(0.2);
    // At 0.32 s the fourth and last image, due at 0.3 s, is out. From here on the map holds all
    // four, so the loop below covers the whole burst.
    EXPECT_EQ(Out(), 4);
    EXPECT_EQ(images.size(), 4u);

    // Every image jumps a random height of up to 300 up or down; not all of them straight.
    float highest = 0;
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        for (auto& [i, img] : images) {
            // Start and target both lie at y = 0, so y is the height of the jump itself. It is
            // looked at frame by frame because the peak falls at an unknown moment.
            const float y = img->transform()->position().y;
            EXPECT_LE(std::fabs(y), 300.f + 1e-2f);
            highest = std::max(highest, std::fabs(y));
        }
    }
    // The random heights may include small ones, so it is enough that one image somewhere clearly
    // left the line; a straight flight would give 0.
    EXPECT_GT(highest, 20.f);
    RunFor(1.2);
    EXPECT_EQ(Out(), 0);
}

TEST_F(FlyToTest, BurstsSpreadTheImagesAroundTheStartBeforeTheyFly) {
    struct Case {
        UIImageFlyTo::SpawnType type;
        float angles[4];
        Vector3 scale;  // once out
    };
    // The spread is divided by the number of images: 360 / 4 = 90 degrees apart for the full
    // circle, 90 / 4 = 22.5 for the quarter. The far end gets no image, so the quarter stops at
    // 67.5 and not at 90.
    const Case cases[] = {
        {UIImageFlyTo::SpawnType::Explode, {0, 90, 180, 270}, {2, 2, 2}},
        // A quarter circle; the images grow to 1 whatever their own scale.
        {UIImageFlyTo::SpawnType::Drop, {0, 22.5f, 45, 67.5f}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case starts on a fresh engine. The map and counts are emptied as well, since their
        // entries belong to the case before; pool is set anew by MakeFlyTo.
        Engine::Reset();
        images.clear();
        counts.clear();
        UIImageFlyTo* fly = MakeFlyTo({40, 30, 0});
        fly->spawnType = c.type;
        fly->emitTime = 0;
        // A long wait holds the images where the burst put them, so the check at 0.55 s sees the
        // burst finished and the flight not yet begun.
        fly->moveDelayTime = 1.f;
        fly->Emit(4, 0.5f);  // from the object itself to the origin (no target object)
        EXPECT_EQ(fly->startPosition, Vector3(40, 30, 0));
        EXPECT_EQ(fly->targetPosition, Vector3(0, 0, 0));
        ASSERT_EQ(images.size(), 4u);
        EXPECT_EQ(images[0]->transform()->localScale(), Vector3(0, 0, 0));

        // Every burst step takes 0.1 to 0.5 s.
        RunFor(0.55);
        for (int i = 0; i < 4; ++i) {
            const Vector3 d = images[i]->transform()->position() - Vector3(40, 30, 0);
            EXPECT_NEAR(AngleDeg(d), c.angles[i], 0.05f) << i;
            // The radii are left at the widget's own settings, which put an image at a random
            // distance of 80 to 100 from the start. The small margin covers float rounding.
            EXPECT_GE(glm::length(d), 80.f - 1e-3f);
            EXPECT_LE(glm::length(d), 100.f + 1e-3f);
            EXPECT_NEAR(images[i]->transform()->localScale().x, c.scale.x, 1e-4f);
        }
        // The last step (the shrink) starts 0.5 + 1 + 0.3 s in.
        RunFor(1.7);
        // The clock is at 0.55 + 1.7 = 2.25 s; a shrink of 0.3 s starting at 1.8 s is over at 2.1
        // s.
        EXPECT_EQ(Out(), 0);
        // The template's scale of 2 comes back in the quarter-circle case too, although its images
        // were shown at scale 1.
        for (auto& [i, img] : images) EXPECT_EQ(img->transform()->localScale(), Vector3(2, 2, 2));
    }
}

TEST_F(FlyToTest, TheFullCallKeepsItsArgumentsAndOtherCallsFindTheirTarget) {
    UIImageFlyTo* fly = MakeFlyTo({5, 5, 0});
    // The widget keeps the callback, which holds a reference to this counter, so the counter has
    // to outlive the later burst as well.
    int told = 0;
    fly->emitTime = 0;
    fly->Emit(Vector3(1, 2, 0), Vector3(3, 4, 0), 2, 0.7f, [&](GameObject*, int, int) { ++told; });
    EXPECT_EQ(told, 2);
    EXPECT_EQ(fly->startPosition, Vector3(1, 2, 0));
    EXPECT_EQ(fly->targetPosition, Vector3(3, 4, 0));
    EXPECT_EQ(fly->emitCount, 2);
    EXPECT_FLOAT_EQ(fly->duration, 0.7f);

    // The kept callback and count serve the next bursts.
    GameObject* target = GameObject::Create("counter");
    target->transform()->SetPosition({-300, 800, 0});
    fly->targetObject = target;
    fly->Emit();
    // Two more calls on top of the first two: the count of 2 and the callback were both kept.
    EXPECT_EQ(told, 4);
    // The start is read from the object again, so the (1, 2, 0) given earlier is replaced and not
    // reused; the target likewise comes from the target object.
    EXPECT_EQ(fly->startPosition, Vector3(5, 5, 0));
    EXPECT_EQ(fly->targetPosition, Vector3(-300, 800, 0));
}

TEST_F(FlyToTest, NothingIsEmittedWhileOffAndABurstCutShortGivesItsImageBack) {
    UIImageFlyTo* fly = MakeFlyTo();
    fly->startPosition = {1, 1, 0};
    // A disabled widget must turn the call down before it stores anything: below, neither the new
    // target (9, 9, 0) nor the object's own position has been written.
    fly->SetEnabled(false);
    fly->Emit(Vector3(9, 9, 0), 3, 1.f);
    fly->Emit(3, 1.f);
    EXPECT_EQ(Out(), 0);
    EXPECT_EQ(fly->targetPosition, Vector3(0, 0, 0));
    EXPECT_EQ(fly->startPosition, Vector3(1, 1, 0));
    fly->SetEnabled(true);

    fly->emitTime = 0.2f;
    fly->Emit(Vector3(9, 9, 0), 3, 1.f);
    RunFor(0.25);
    // Images are due at 0, 0.2 and 0.4 s. At 0.25 s the first has left after its 0.2 s pause, the
    // second is waiting until 0.4 s, and the third has not been taken.
    ASSERT_EQ(Out(), 2);
    GameObject* waiting = images[1];
    EXPECT_EQ(waiting->transform()->localScale(), Vector3(0, 0, 0));
    // Closing the panel mid-burst: the image still waiting to fly goes back, scale restored;
    // the one already flying finishes on its own.
    fly->gameObject()->SetActive(false);
    EXPECT_TRUE(pool->IsFree(waiting));
    EXPECT_EQ(waiting->transform()->localScale(), Vector3(2, 2, 2));
    fly->gameObject()->SetActive(true);
    RunFor(2.0);
    // Still two: switching the object back on does not resume the burst, so the third image is
    // never taken.
    EXPECT_EQ(images.size(), 2u);
    EXPECT_TRUE(pool->IsFree(images[0]));

    // Destroyed mid-flight: the tweens die with the images.
    fly->Emit(Vector3(9, 9, 0), 3, 1.f);
    RunFor(0.5);
    Destroy(fly->gameObject());
    RunFor(2.0);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(FlyToTest, WithoutAPoolABurstIsRefusedWithAWarning) {
    GameObject* go = GameObject::Create("noPool");
    auto* fly = go->AddComponent<UIImageFlyTo>();
    // Created before the call, so that the warning is captured.
    LogCapture log;
    fly->Emit(Vector3(1, 1, 0), 3, 1.f);
    EXPECT_TRUE(log.Contains("UIImageFlyTo noPool: no BhvEasyPool on the object, nothing to emit"));
    // A pool added later is found.
    GameObject* coin = GameObject::Create("coin", go->transform());
    (void)coin;
    // The widget was created while no pool existed, so the burst below works only if the pool is
    // looked up again. The template child is made first, because the object is active and the pool
    // may wake as soon as it is added.
    go->AddComponent<BhvEasyPool>();
    int told = 0;
    fly->onParticleEmit = [&](GameObject*, int, int) { ++told; };
    fly->emitTime = 0;
    fly->Emit(Vector3(1, 1, 0), 3, 1.f);
    EXPECT_EQ(told, 3);
}

// ---------------------------------------------------------------- UIRollNumber

using VT = UIRollNumber::VALUE_TYPE;

// Halves do not all round the same way. INTEGER and PERCENTAGE take the even neighbour: 2.5 gives
// 2, 3.5 gives 4, 12.5% gives 12%. FIXED_1 rounds 2.25 up to 2.3. A small negative such as -0.3 is
// written "0", without a minus sign.
TEST(RollNumberFormat, EveryTypeWritesItsText) {
    struct Case {
        float value;
        VT type;
        const char* text;
    };
    // TIMER lets the minutes run past 60: 3725 = 62 * 60 + 5. TIMER_FULL splits off the hours:
    // 3600 + 2 * 60 + 5. The short form begins at 9999, where 9.999 thousand rounds to 10.0K,
    // while 9998.5 is still written in full as 9998. Past the trillions an exponent takes over,
    // and the largest float and infinity share "MAX".
    const Case cases[] = {
        {2.5f, VT::INTEGER, "2"},
        {-2.5f, VT::INTEGER, "-2"},
        {3.5f, VT::INTEGER, "4"},
        {-0.3f, VT::INTEGER, "0"},
        {1234.5f, VT::FIXED_2, "1234.50"},
        {2.25f, VT::FIXED_1, "2.3"},
        {0.125f, VT::PERCENTAGE, "12%"},
        {0.5f, VT::PERCENTAGE, "50%"},
        {3725, VT::TIMER, "62:05"},
        {65, VT::TIMER, "01:05"},
        {3725, VT::TIMER_FULL, "1:02:05"},
        {9998, VT::KMBT_FIXED2, "9998"},
        {9998.5f, VT::KMBT_FIXED2, "9998"},
        {9999, VT::KMBT_FIXED2, "10.0K"},
        {15250, VT::KMBT_FIXED2, "15.3K"},
        {1.5e6f, VT::KMBT_FIXED2, "1.5M"},
        {2.5e9f, VT::KMBT_FIXED2, "2.5B"},
        {3e12f, VT::KMBT_FIXED2, "3.0T"},
        {1.5e15f, VT::KMBT_FIXED2, "1.5E15"},
        // Exponents ending in 0 keep their digits.
        {1e20f, VT::KMBT_FIXED2, "1.0E20"},
        {3e30f, VT::KMBT_FIXED2, "3.0E30"},
        {FLT_MAX, VT::KMBT_FIXED2, "MAX"},
        {std::numeric_limits<float>::infinity(), VT::KMBT_FIXED2, "MAX"},
        {1234567.4f, VT::THOUSAND_SEPARATOR, "1,234,567"},
        {-1234, VT::THOUSAND_SEPARATOR, "-1,234"},
        {999, VT::THOUSAND_SEPARATOR, "999"},
        {42, VT::CUSTOMER, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIRollNumber::Format(c.value, c.type), c.text) << c.value << " as " << static_cast<int>(c.type);
    }
    // The flag chooses the form with hours. There the hours are not padded, but minutes and
    // seconds keep two digits even at zero, as in "0:00:07".
    EXPECT_EQ(UIRollNumber::ParseTimer(3725, false), "62:05");
    EXPECT_EQ(UIRollNumber::ParseTimer(7, true), "0:00:07");
}

class RollNumberTest : public jjtest::EngineTest {
protected:
    // A text with the widget, its settings given before it is created.
    UIRollNumber* Make(const std::function<void(UIRollNumber&)>& set = {}) {
        GameObject* go = GameObject::Create("score");
        // The object stays inactive until the settings are in, because the widget acts on them
        // when it wakes. The label's first text "old" shows whether the widget has written
        // anything.
        go->SetActive(false);
        text = go->AddComponent<Text>("old");
        UIRollNumber* roll = go->AddComponent<UIRollNumber>();
        if (set) set(*roll);
        go->SetActive(true);
        // Added after the object is switched on, so an end raised during the switch itself would
        // not be counted; the roll begun there ends on the next frame.
        roll->scrollEndEvent.AddListener([this] { ++ends; });
        return roll;
    }
    Text* text = nullptr;
    int ends = 0;
};

TEST_F(RollNumberTest, RollsByItsShareEachFrameAndEndsOnTheTargetOnce) {
    UIRollNumber* roll = Make();
    // Make sets no label, so the widget has to find the Text on its own object.
    EXPECT_EQ(roll->textLabel.Get(), text);
    EXPECT_EQ(text->text(), "0") << "written when created";
    Frames(1);
    EXPECT_EQ(ends, 1) << "the roll started at creation ends at once on its target 0";

    roll->ScrollTo(100);
    EXPECT_TRUE(roll->isScrolling);
    Frames(1);
    // The share is a tenth of what is left, not of the whole way: 0 + 100 * 0.1 = 10, then 10 + 90
    // * 0.1 = 19.
    EXPECT_NEAR(roll->value, 10.f, 1e-4f);
    EXPECT_EQ(text->text(), "10");
    Frames(1);
    EXPECT_NEAR(roll->value, 19.f, 1e-4f);
    // A longer frame covers more, and a share above 1 lands on the target without overshooting.
    Frames(1, 0.05);
    // A frame of 0.05 s triples the share to 0.3, giving 19 + 81 * 0.3 = 43.3.
    EXPECT_NEAR(roll->value, 19.f + 81.f * 0.3f, 1e-3f);
    // The same long frame now makes the share 0.5 * 3 = 1.5; without a limit of 1 the value would
    // pass 100.
    roll->lerpValue = 0.5f;
    Frames(1, 0.05);
    EXPECT_FLOAT_EQ(roll->value, 100.f);
    EXPECT_FALSE(roll->isScrolling);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(text->text(), "100");
}

TEST_F(RollNumberTest, RollsToBigTargetsEndToo) {
    // Near 50000 a float cannot take the last steps of 0.1 of a thousandth.
    UIRollNumber* roll = Make([](UIRollNumber& r) { r.valueType = VT::THOUSAND_SEPARATOR; });
    // Lets the roll started at creation end first, so the counter cleared below holds just the
    // roll to 50000.
    Frames(1);
    ends = 0;
    roll->ScrollTo(50000);
    // Neighbouring floats near 50000 lie about 0.004 apart. With some 0.02 left, a tenth of it is
    // too small to change the value, so the roll must close the last gap itself or it would scroll
    // forever.
    Frames(600);
    EXPECT_FALSE(roll->isScrolling);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(roll->value, 50000.f);
    EXPECT_EQ(text->text(), "50,000");
}

TEST_F(RollNumberTest, ADelayedStartIsScheduledOnceAndGoesToTheLastTarget) {
    UIRollNumber* roll = Make([](UIRollNumber& r) {
        r.runWaitTimer = 1.f;
        r.playAtStart = false;
    });
    EXPECT_EQ(text->text(), "old") << "nothing written without playAtStart";
    roll->ScrollTo(10);
    EXPECT_TRUE(roll->isDelayWait);
    RunFor(0.5);
    // The target changes but the start stays due 1 s after the first call. At 0.95 s nothing has
    // moved, at 1.05 s it rolls; a restarted wait would last until 1.5 s.
    roll->ScrollTo(20);
    RunFor(0.45);
    EXPECT_FLOAT_EQ(roll->value, 0.f);
    EXPECT_FALSE(roll->isScrolling);
    RunFor(0.1);
    EXPECT_TRUE(roll->isScrolling);
    EXPECT_FALSE(roll->isDelayWait);
    RunFor(3);
    EXPECT_FLOAT_EQ(roll->value, 20.f);
    EXPECT_EQ(ends, 1);
    RunFor(2);
    EXPECT_EQ(ends, 1) << "one roll only";
}

TEST_F(RollNumberTest, StopJumpsToTheTargetAndForceSetValueShowsTheValueAtOnce) {
    UIRollNumber* roll = Make([](UIRollNumber& r) { r.runWaitTimer = 0.5f; });
    // The 0.5 s wait applies to the roll started at creation too; a full second sees it through
    // before the ends are counted.
    RunFor(1);
    ends = 0;
    roll->ScrollTo(30);
    roll->Stop();
    EXPECT_FLOAT_EQ(roll->value, 30.f);
    EXPECT_EQ(text->text(), "30");
    EXPECT_FALSE(roll->isDelayWait);
    RunFor(1);
    EXPECT_FALSE(roll->isScrolling) << "the waiting start was cancelled";
    // Stop reaches the target without raising the end event, unlike a roll that arrives by itself.
    EXPECT_EQ(ends, 0);

    roll->ForceSetValue(7);
    EXPECT_EQ(text->text(), "7");
    // The target moves along with the value, so a later roll does not pull the text back to 30.
    // The end event does come here, within the next second.
    EXPECT_FLOAT_EQ(roll->targetValue(), 7.f);
    RunFor(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(text->text(), "7");
}

TEST_F(RollNumberTest, TheTemplateSymbolAndTypeShapeTheWrittenText) {
    struct Case {
        const char* templ;
        bool plus;
        VT type;
        float v;
        const char* text;
    };
    // Each slot in the template is filled. The plus sign goes before the whole text, not before
    // the number ("+x1.3"), and zero gets one too. A template with no slot is dropped in favour of
    // the bare number. CUSTOMER leaves the label as it was.
    const Case cases[] = {
        {"Score: {{0}}", false, VT::INTEGER, 5, "Score: 5"},
        {"{{0}} / {{0}}", false, VT::INTEGER, 5, "5 / 5"},
        {"{{0}}", true, VT::INTEGER, 5, "+5"},
        {"{{0}}", true, VT::INTEGER, 0, "+0"},
        {"{{0}}", true, VT::INTEGER, -5, "-5"},
        {"x{{0}}", true, VT::FIXED_1, 1.25f, "+x1.3"},
        {"no slot", false, VT::INTEGER, 5, "5"},
        {"{{0}}", false, VT::CUSTOMER, 5, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        // Value and target are set equal before the widget wakes, so the text written at creation
        // is already the final one and no frames are needed.
        UIRollNumber* roll = Make([&](UIRollNumber& r) {
            r.formatTemplate = c.templ;
            r.showPlusSymbol = c.plus;
            r.valueType = c.type;
            r.value = c.v;
            r.ScrollTo(c.v);
        });
        EXPECT_EQ(text->text(), c.text);
        Destroy(roll->gameObject());
        Frames(1);
    }
}

// ---------------------------------------------------------------- UITipsFly

void TipTemplate(GameObject& g) {
    g.UseTransform<RectTransform>();
    g.AddComponent<CanvasGroup>();
    // A rise of 300 takes the tip below from y = 20 to y = 320.
    g.AddComponent<UITipsFly>()->posOffset = {0, 300, 0};
}

class TipsFlyTest : public fxtest::EffectsTest {};

TEST_F(TipsFlyTest, FloatsFadesAndGoesBackToItsPoolBeforeTheFadeEnds) {
    MakePools({{"TipA", TipTemplate}});
    GameObject* go = Pool("TipA")->Get();
    ASSERT_TRUE(go);
    go->transform()->SetLocalPosition({10, 20, 0});
    // A wrong scale and alpha, such as an earlier use may leave on a pooled tip; Fly has to reset
    // both.
    go->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    auto* tip = go->GetComponent<UITipsFly>();
    auto* group = go->GetComponent<CanvasGroup>();
    group->SetAlpha(0.2f);
    tip->Fly("TipA");
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    struct Step {
        double at;
        float yMin, yMax, alphaMin, alphaMax;
    };
    // The heights while floating stop at 315, short of the final 320, so the second row fails if
    // the tip has already arrived. The wide bands leave the easing open.
    const Step steps[] = {
        {0.45, 20, 20, 1, 1},           // holding
        {0.85, 40, 315, 1, 1},          // floating up
        {1.25, 320, 320, 1, 1},         // there
        {1.45, 320, 320, 1, 1},         // not fading yet
        {1.75, 320, 320, 0.05f, 0.95f}, // fading
    };
    double now = 0;
    for (const Step& s : steps) {
        // RunFor takes a length of time, so the time already run is subtracted from the moment
        // wanted.
        RunFor(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        const Vector3 p = go->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.x, 10.f);
        EXPECT_GE(p.y, s.yMin - 1e-3f);
        EXPECT_LE(p.y, s.yMax + 1e-3f);
        EXPECT_GE(group->alpha(), s.alphaMin - 1e-4f);
        EXPECT_LE(group->alpha(), s.alphaMax + 1e-4f);
        EXPECT_TRUE(go->activeSelf());
    }
    RunFor(1.92 - now);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(Pool("TipA")->IsFree(go));
    EXPECT_GT(group->alpha(), 0.f) << "returned before its fade ends";

    // Taken again at once: the last fade's tail must not touch it.
    GameObject* again = Pool("TipA")->Get();
    // The test needs the very same object back, since a leftover fade could only show on it.
    ASSERT_EQ(again, go);
    again->transform()->SetLocalPosition({0, 0, 0});
    tip->Fly("TipA");
    RunFor(0.4);
    // 0.4 s is well past the end of the old fade; had that gone on, it would have pulled the alpha
    // below 1.
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(go->activeSelf());
    RunFor(1.3);
    // 1.7 s after the second Fly the tip is still out: the old flight's return must not have
    // switched it off early.
    EXPECT_TRUE(go->activeSelf());
    EXPECT_NEAR(go->transform()->localPosition().y, 300.f, 1e-3f);
}

TEST_F(TipsFlyTest, WithoutItsPoolTheTipIsOnlySwitchedOff) {
    MakePools({{"TipA", TipTemplate}});
    GameObject* go = GameObject::Create("loose");
    auto* tip = go->AddComponent<UITipsFly>();
    ASSERT_TRUE(go->GetComponent<CanvasGroup>()) << "a group is added when the tip has none";
    LogCapture log;
    tip->Fly("Missing");
    // Long enough for the whole fade. With no pool to go back to, the tip reaches alpha 0, while a
    // pooled one leaves before that.
    RunFor(2.1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(log.Contains("UITipsFly: no pool named \"Missing\" to take the tip back; it is only switched off"));
    EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha(), 0.f);
}

// ---------------------------------------------------------------- a picture

class FlyToPictureTest : public jjtest::UITest {
protected:
    static std::filesystem::path ShotDir() {
        // A variable that is set but empty counts as not set.
        if (const char* d = std::getenv("JJ_SCREENSHOT_DIR"); d && *d) return d;
        return std::filesystem::temp_directory_path();
    }
};

// Eight stars burst onto a circle of radius 300 around the screen's centre, a rolled counter at
// the top and a tip floating above the stars.
TEST_F(FlyToPictureTest, ABurstOfStarsStandsOnItsCircle) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(1080, 1920));
    auto ui = SpriteAtlas::Load("atlas/UI");
    ASSERT_TRUE(ui) << "the UI atlas is built with the project (assets-gen/atlas/UI)";
    VellUtils::MyRandom::SetSeed(3);
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    Image* back = UIFactory::CreateImage("Back", canvas->transform(), {0, 0}, {0, 0}, Color::FromBytes(40, 60, 110));
    back->rectTransform()->Stretch();

    RectTransform* coins = UIFactory::CreateRect("Coins", canvas->transform(), {0, 0}, {10, 10});
    coins->gameObject()->SetActive(false);
    UIFactory::CreateImage("star", coins, {0, 0}, {120, 120}, Color::White(), ui->GetSprite("star_lit"));
    coins->gameObject()->AddComponent<BhvEasyPool>()->initCacheSize = 8;
    auto* fly = coins->gameObject()->AddComponent<UIImageFlyTo>();
    coins->gameObject()->SetActive(true);
    fly->spawnType = UIImageFlyTo::SpawnType::Explode;
    // Equal limits take the chance out of the radius, so the pixels to look at can be worked out.
    fly->radiusMin = fly->radiusMax = 300;
    fly->emitTime = 0;
    // The stars stand on the circle until 2 s, so the picture at 1.3 s falls after the burst and
    // before the flight.
    fly->moveDelayTime = 2;

    Text* counter = UIFactory::CreateText("Counter", canvas->transform(), "", {0, 800}, {800, 140}, 96, Color::White());
    counter->alignment = TextAnchor::MiddleCenter;
    counter->gameObject()->SetActive(false);
    auto* roll = counter->gameObject()->AddComponent<UIRollNumber>();
    roll->valueType = VT::THOUSAND_SEPARATOR;
    roll->formatTemplate = "Coins {{0}}";
    // Three times the usual share per frame, so the roll is done before the picture is taken.
    roll->lerpValue = 0.3f;
    counter->gameObject()->SetActive(true);
    roll->ScrollTo(12480);

    RectTransform* tipRect = UIFactory::CreateRect("Tip", canvas->transform(), {0, -700}, {600, 120});
    Text* tipText = UIFactory::CreateText("Text", tipRect, "Well done!", {0, 0}, {600, 120}, 72, Color::Yellow());
    tipText->alignment = TextAnchor::MiddleCenter;
    tipRect->gameObject()->AddComponent<UITipsFly>()->posOffset = {0, 200, 0};
    tipRect->gameObject()->GetComponent<UITipsFly>()->Fly("none");

    fly->targetObject = counter->gameObject();
    fly->Emit(8, 1.f);  // from the pool's own place to the counter
    // The pool lies in the middle of the canvas, which is (540, 960) on a screen of 1080 x 1920.
    EXPECT_EQ(fly->startPosition, Vector3(540, 960, 0));
    RunFor(1.3);
    EXPECT_FLOAT_EQ(roll->value, 12480.f);

    const std::string file = (ShotDir() / "flyto_burst.png").string();
    RenderSystem::Get().RequestScreenshot(file);
    // The request is carried out while a frame is drawn, so one has to run before the file is
    // read.
    Frames(1);
    ASSERT_EQ(RenderSystem::Get().lastScreenshot(), file);
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_TRUE(raw);
    // Converted to one known pixel layout whatever the file holds. Both surfaces belong to the
    // test: the raw one is freed right away, the converted one at the end.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // A corner pixel with nothing but the background in it; the others are compared with it.
    const SDL_Color bg = jjtest::PixelAt(shot, 20, 20);
    const auto lit = [&](int x, int y) {
        // Image rows count from the top, the scene's y from the bottom, so y = 960 is read from
        // row 959.
        const SDL_Color c = jjtest::PixelAt(shot, x, 1919 - y);
        return std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 120;
    };
    // A star at each of the eight points of the circle, nothing at its centre.
    for (int i = 0; i < 8; ++i) {
        // 45 degrees apart: for i = 1 both offsets are 212, which gives the point (752, 1172).
        const float a = std::numbers::pi_v<float> * i / 4;
        EXPECT_TRUE(lit(540 + static_cast<int>(300 * std::cos(a)), 960 + static_cast<int>(300 * std::sin(a)))) << i;
    }
    EXPECT_FALSE(lit(540, 960));
    EXPECT_EQ(counter->text(), "Coins 12,480");
    SDL_FreeSurface(shot);
}

}  // namespace
