// Taps through the real input path, the burst sequence, juice flights into the cups, the
// completion test, the refill rule and the cups themselves.
#include <algorithm>
#include <cmath>

#include "support/InputFixture.h"
#include "game/LevelTestSupport.h"

namespace {

using namespace leveltest;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

constexpr double kFine = 0.005;  // frames short enough to see 0.06 s steps

class Collection : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GlobalEvent::Addlistener(GlobalEvents::CupDirty, &Collection::OnCup);
        GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, &Collection::OnPassed);
        cupPosts.clear();
        passed = 0;
    }
    static void OnCup(const S_TaskInfo& t) { cupPosts.push_back(t); }
    static void OnPassed() { ++passed; }
    // A row of same-kind fruits whose neighbours touch.
    std::vector<GameObject*> Row(int typeId, int n, Vector2 from) {
        std::vector<GameObject*> row;
        for (int i = 0; i < n; ++i) row.push_back(PlaceFruit(typeId, {from.x + 1.15f * static_cast<float>(i), from.y}));
        return row;
    }
    static void ExpectSteps(const std::vector<double>& times, std::size_t n, double step) {
        ASSERT_EQ(times.size(), n);
        for (std::size_t i = 1; i < n; ++i) {
            EXPECT_GE(times[i] - times[i - 1], step - 1e-6);
            EXPECT_LE(times[i] - times[i - 1], step + kFine + 1e-6);
        }
    }
    static inline std::vector<S_TaskInfo> cupPosts;
    static inline int passed = 0;
};

TEST_F(Collection, TapOnAGroupOfFourBurstsItFruitByFruitAndScores140) {
    StartLevel("1_10", 1, "1_1");  // the refill brings kind 1, far above the row
    LogCapture log;
    auto row = Row(101, 4, {-2, -5});
    jjtest::Tap(row[0]);
    RunFor(0.4, kFine);

    EXPECT_EQ(log.Count("SpriteClick transform.name = fruitItem"), 1);
    EXPECT_EQ(log.Count(".........num = 4"), 1);
    EXPECT_EQ(GameData::I().score(), 140);
    const auto bursts = TimesOf(effects, E_EasyPollType::FruitItemBomb);
    ExpectSteps(bursts, 4, 0.06);
    // "fruitDie" is asked for after each step, once-only: a request is dropped while the sound
    // still plays. Every play falls on a step, the first one 0.06 s after the first burst.
    const auto dies = TimesOf(sounds, "fruitDie");
    ASSERT_FALSE(dies.empty());
    EXPECT_NEAR(dies[0] - bursts[0], 0.06, kFine + 1e-6);
    for (double t : dies) {
        const double steps = (t - bursts[0]) / 0.06;
        EXPECT_LE(std::abs(steps - std::round(steps)), kFine / 0.06 + 1e-6);
        EXPECT_LE(std::round(steps), 4);
    }
    // The pool hands the returned fruits straight back to the refill, as other kinds.
    for (GameObject* g : row) EXPECT_TRUE(!g->activeSelf() || g->GetComponent<FruitItem>()->typeId == 1);
    // The cap of the test theme is 21 fruits: the refill tops the board back up.
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 21);
    EXPECT_TRUE(FruitItemCtrl::I().GetTargetGroupByType(101)->empty());
    // The line bomb is asked for 0.24 s after the tap; this scene has no bomb pool to give one.
    EXPECT_TRUE(log.Contains("GeneratePropByType fail propType = Bomb_line"));
}

TEST_F(Collection, ALoneFruitScoresTwentyAndStays) {
    StartLevel("101_10");
    GameObject* lone = PlaceFruit(101, {0, -5});
    PlaceFruit(1, {1.1f, -5});
    jjtest::Tap(lone);
    RunFor(0.3, kFine);
    EXPECT_EQ(GameData::I().score(), 20);
    EXPECT_TRUE(effects.empty());
    EXPECT_TRUE(lone->activeSelf());
    EXPECT_FALSE(lone->GetComponent<FruitItem>()->isDie());
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 2);
}

TEST_F(Collection, DropsCountOnArrivalUpToTheNeedAndTheLastOneEndsTheLevel) {
    StartLevel("101_3", 1, "1_1");
    LogCapture log;
    auto row = Row(101, 5, {-3, -5});
    jjtest::Tap(row[0]);
    // Every drop is still in the air right after the bursts: a task counts arrivals.
    RunFor(0.25, kFine);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0).ownNum, 0);
    RunFor(8, kFine);

    ASSERT_EQ(cupPosts.size(), 5u);
    const int left[] = {2, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cupPosts[static_cast<std::size_t>(i)].leftNum, left[i]);
    const S_TaskInfo task = GameCtrl::I().GetTaskInfoByIndex(0);
    EXPECT_EQ(task.ownNum, 3);
    EXPECT_TRUE(task.isComplete);
    EXPECT_EQ(Counter(0)->txtNum->text(), "X0");
    EXPECT_EQ(Cup(0)->GetComponent<CupItem>()->progress(), 1.f);
    EXPECT_FALSE(TimesOf(sounds, "juiceUp").empty());
    // Complete: the end of the level ran on the theme, the bomb phase cleared the board and
    // announced the passed level once the container was empty.
    EXPECT_TRUE(GameCtrl::I().isTaskComplete);
    EXPECT_TRUE(log.Contains("GetAllBombPointFruitItem  bombArr.Count = "));
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(GameCtrl::I().isBombState);
    EXPECT_EQ(NodeRecordCtrl::I().fruitContainer->transform()->childCount(), 0);
    EXPECT_TRUE(FruitItemCtrl::I().GetAllFruit().empty());
}

TEST_F(Collection, AfterTheLastTaskTapsAndRefillsStop) {
    StartLevel("101_3", 1, "1_1");
    auto other = Row(1, 2, {-3, -5});
    GameCtrl::I().isTaskComplete = true;
    LogCapture log;
    jjtest::Tap(other[0]);
    RunFor(0.2, kFine);
    EXPECT_EQ(log.Count("SpriteClick transform.name = fruitItem"), 1);
    EXPECT_EQ(log.Count(".........num = 2"), 0);
    EXPECT_EQ(GameData::I().score(), 0);
    FruitItemCtrl::I().fruitNumNeed = 10;
    GameCtrl::I().CheckGenerateFruitItem();
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 2);
}

TEST_F(Collection, EachGroupPoursIntoTheFirstOpenTaskOfItsKind) {
    StartLevel("101_4,205_4", 1, "1_1");
    auto purple = Row(205, 2, {-3, -5});
    jjtest::Tap(purple[0]);
    RunFor(3, kFine);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0).ownNum, 0);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(1).ownNum, 2);
    EXPECT_EQ(Cup(0)->GetComponent<CupItem>()->progress(), 0.f);
    EXPECT_EQ(Cup(1)->GetComponent<CupItem>()->progress(), 0.5f);
    EXPECT_EQ(Counter(0)->txtNum->text(), "X4");
    EXPECT_EQ(Counter(1)->txtNum->text(), "X2");

    // Two tasks of one kind: a group goes to the first while it still needs fruit.
    StartLevel("101_2,101_5", 1, "1_1");
    cupPosts.clear();
    auto first = Row(101, 3, {-3, -5});
    jjtest::Tap(first[0]);
    RunFor(3, kFine);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0).ownNum, 2);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(1).ownNum, 0);
    auto second = Row(101, 2, {-3, -4});
    jjtest::Tap(second[0]);
    RunFor(3, kFine);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(1).ownNum, 2);
    // Both counters of kind 101 show the count of the task posted last.
    EXPECT_EQ(Counter(0)->txtNum->text(), "X3");
    EXPECT_EQ(Counter(1)->txtNum->text(), "X3");
}

TEST_F(Collection, AGroupOfAnotherKindBurstsWithoutJuice) {
    StartLevel("101_3", 1, "1_1");
    auto reds = Row(1, 3, {-3, -5});
    jjtest::Tap(reds[0]);
    RunFor(2, kFine);
    EXPECT_EQ(TimesOf(effects, E_EasyPollType::FruitItemBomb).size(), 3u);
    EXPECT_TRUE(cupPosts.empty());
    EXPECT_EQ(GameData::I().score(), 90);
}

TEST_F(Collection, RefillCountsPropsAndBarriersAgainstTheCap) {
    const struct {
        int maxItems, fruits, props, barriers, need, made;
    } cases[] = {
        {55, 40, 3, 5, 10, 7},  // the cap leaves 7
        {55, 40, 0, 0, 10, 10},  // the fruits still needed leave 10
        {55, 50, 3, 5, 10, 0},   // over the cap: nothing
        {55, 40, 0, 0, 0, 0},
    };
    StartLevel("101_3", 1, "1_1");
    for (const auto& c : cases) {
        FruitItemCtrl& field = FruitItemCtrl::I();
        GameCtrl::I().maxItemNum = c.maxItems;
        field.fruitNum = c.fruits;
        field.fruitNumMax = c.fruits + c.need;
        field.fruitNumNeed = c.need;
        PropCtrl::I().propNum = c.props;
        BarrierItemCtrl::I().barrierNum = c.barriers;
        GameCtrl::I().CheckGenerateFruitItem();
        EXPECT_EQ(field.fruitNum - c.fruits, c.made) << c.maxItems << "/" << c.fruits << "/" << c.need;
    }
}

TEST_F(Collection, CupsAndCountersFollowTheTaskCount) {
    StartLevel("101_4,205_6");
    EXPECT_TRUE(Cup(0)->activeSelf());
    EXPECT_TRUE(Cup(1)->activeSelf());
    EXPECT_FALSE(Cup(2)->activeSelf());
    EXPECT_TRUE(Counter(1)->gameObject()->activeSelf());
    EXPECT_FALSE(Counter(2)->gameObject()->activeSelf());
    // Layout slot 1 of the two-cup layout is at (0, 5); the cup stands 0.3 above it.
    ExpectNear(Cup(1)->transform()->position(), {0, 5.3f, 0});
    const Vector3 cupScreen = camera->WorldToScreenPoint(Cup(1)->transform()->position());
    const Vector3 counterScreen = camera->WorldToScreenPoint(Counter(1)->transform()->position());
    EXPECT_NEAR(cupScreen.x, counterScreen.x, 0.5f);
    EXPECT_NEAR(cupScreen.y, counterScreen.y, 0.5f);

    auto* cup = Cup(1)->GetComponent<CupItem>();
    EXPECT_EQ(cup->trsWater->gameObject()->GetComponent<SpriteRenderer>()->color, S_TaskInfo(205, 6, 0).colorWater());
    EXPECT_EQ(cup->trsSurface->gameObject()->GetComponent<SpriteRenderer>()->color,
              S_TaskInfo(205, 6, 0).colorSurface());
    UICupItem* counter = Counter(1);
    EXPECT_EQ(counter->typeId, 205);
    EXPECT_EQ(counter->txtNum->text(), "X6");
    EXPECT_EQ(counter->uIAtlasFrame->frameName, "fruit_205");
    EXPECT_FALSE(counter->uIAtlasFrame->gameObject()->activeSelf());  // shown by the task tip
    counter->ActiveFruitItem(true);
    EXPECT_TRUE(counter->txtNum->gameObject()->activeSelf());

    StartLevel("101_4,205_6,1_2");
    EXPECT_TRUE(Cup(2)->activeSelf());
    ExpectNear(Cup(0)->transform()->position(), {-3, 5.3f, 0});
}

TEST_F(Collection, WaterRisesAtThreeTenthsSpeedAndStopsAtTheProgress) {
    StartLevel("101_4");
    Frames(1);  // the cup's Start freezes its animator
    auto* cup = Cup(0)->GetComponent<CupItem>();
    Animator* fill = cup->mAor.Get();
    EXPECT_EQ(fill->speed, 0.f);
    cup->SetProgress(0.5f);
    EXPECT_EQ(fill->speed, CupItem::kFillSpeed);
    RunFor(1.6, kFine);  // 1 s of clip at 0.3: half full after 1.67 s
    EXPECT_TRUE(cup->isDirty);
    RunFor(0.1, kFine);
    EXPECT_FALSE(cup->isDirty);
    EXPECT_EQ(fill->speed, 0.f);
    EXPECT_NEAR(fill->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.3f * kFine + 1e-4);
    EXPECT_NEAR(cup->trsWater->localScale().y, 0.5f, 0.01f);
    RunFor(1, kFine);
    EXPECT_NEAR(fill->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.3f * kFine + 1e-4);
    cup->SetProgress(1.f);
    RunFor(1.75, kFine);
    EXPECT_FALSE(cup->isDirty);
    EXPECT_NEAR(cup->trsWater->localScale().y, 1.f, 0.01f);
    // A new level empties it.
    cup->RefreshColor(Color::Red(), Color::White());
    Frames(1);
    EXPECT_NEAR(cup->trsWater->localScale().y, 0.f, 1e-4);
}

TEST_F(Collection, LargeGroupsHitTheIceTheyTouchOnce) {
    StartLevel("101_9", 2, "1_1");  // the second test theme has one fragile barrier at (2, -5)
    LogCapture log;
    // The reach is half a fruit + the ice's radius 1 + 0.1 = 1.65 from the ice's centre.
    auto* ice = NodeRecordCtrl::I().barrierContainer->GetComponentInChildren<BarrierFragileItem>();
    ASSERT_NE(ice, nullptr);
    ASSERT_EQ(ice->mBrokenTimes, 1);
    auto three = Row(101, 3, {-1.5f, -5});  // last fruit 1.2 away, but a group of 3 never hits
    jjtest::Tap(three[0]);
    EXPECT_EQ(ice->mBrokenTimes, 1);
    RunFor(1, kFine);
    auto outside = Row(101, 4, {-3.2f, -5});  // last fruit 1.75 away
    jjtest::Tap(outside[0]);
    EXPECT_EQ(ice->mBrokenTimes, 1);
    RunFor(1, kFine);
    auto inside = Row(101, 5, {-2.9f, -5});  // the last two within reach: still one hit
    jjtest::Tap(inside[0]);
    EXPECT_EQ(ice->mBrokenTimes, 0);
}

}  // namespace
