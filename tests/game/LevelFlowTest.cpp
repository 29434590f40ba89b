// Level rules: the task text, the score with its stars, the level index, start-up and reset.
#include <filesystem>
#include <unistd.h>

#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/TimeRecord.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "game/level/App.h"
#include "game/LevelTestSupport.h"

namespace {

using namespace leveltest;
using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

// Checks the rules of a level: task text becomes counted tasks, collected fruits become score and
// stars, and the level index, start and reset leave the expected state. A listener stores every
// star index posted with the score, so tests can compare the whole sequence of posts. Several
// tests first write stale values into the shared GameCtrl and GameData objects to show which of
// them a call resets. The start-up tests at the end use a saved-data folder of their own and a
// clock moved by hand.
class LevelFlow : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GlobalEvent::Addlistener(GlobalEvents::Data_Score_Dirty, &LevelFlow::OnScore);
        // The record is static and outlives each fixture, so posts from the test before are
        // dropped here.
        posted = {};
    }
    static void OnScore(std::int32_t star) { posted.push_back(star); }
    static inline std::vector<std::int32_t> posted;
};

TEST_F(LevelFlow, TaskTextBecomesTasksInOrder) {
    GameCtrl& game = GameCtrl::I();
    // Both flags are raised first, to show that new task text lowers them.
    game.isTaskComplete = game.isBombState = true;
    game.GenerateTaskInfo("101_5");
    EXPECT_FALSE(game.isTaskComplete);
    EXPECT_FALSE(game.isBombState);
    ASSERT_EQ(game.GetTaskCount(), 1);
    EXPECT_EQ(game.GetTaskInfoByIndex(0), S_TaskInfo(101, 5, 0));
    EXPECT_EQ(game.GetTaskInfoByIndex(0).leftNum, 5);
    EXPECT_FALSE(game.GetTaskInfoByIndex(0).isComplete);

    game.GenerateTaskInfo("101_12,205_20");
    ASSERT_EQ(game.GetTaskCount(), 2);
    EXPECT_EQ(game.GetTaskInfoByIndex(1).typeId, 205);
    EXPECT_EQ(game.GetTaskInfoByIndex(1).needNum, 20);
    EXPECT_TRUE(game.IsTaskFruit(205));
    EXPECT_FALSE(game.IsTaskFruit(1));
}

TEST_F(LevelFlow, BadTaskTextIsLoggedAndNeverGivesMoreTasksThanCups) {
    LogCapture log;
    GameCtrl& game = GameCtrl::I();
    // The bad entry is skipped without using up a slot, so index 2 holds kind 3, and 4_6 is
    // refused as the fourth valid task.
    game.GenerateTaskInfo("1_3,oops,2_4,3_5,4_6");
    ASSERT_EQ(game.GetTaskCount(), GameCtrl::MAX_CUP_NUM);
    EXPECT_EQ(game.GetTaskInfoByIndex(2).typeId, 3);
    EXPECT_TRUE(log.Contains("oops", LogLevel::Error));
    EXPECT_TRUE(log.Contains("more than 3 tasks", LogLevel::Error));
    // An index beyond the tasks gives a default task instead of failing.
    EXPECT_EQ(game.GetTaskInfoByIndex(7), S_TaskInfo());
}

TEST_F(LevelFlow, OwnNumDirtyCountsUpToTheNeedOnly) {
    S_TaskInfo task(101, 3, 0);
    task.OwnNumDirty(2);
    EXPECT_FLOAT_EQ(task.PG(), 2.f / 3.f);
    // 2 + 5 would be 7; the count stops at the need of 3, so leftNum cannot fall below zero.
    task.OwnNumDirty(5);
    EXPECT_EQ(task.ownNum, 3);
    EXPECT_EQ(task.leftNum, 0);
    EXPECT_TRUE(task.isComplete);
    // With a need of zero the task never completes, and its progress is 0 instead of the result of
    // a division by zero.
    S_TaskInfo none(101, 0, 0);
    none.OwnNumDirty(1);
    EXPECT_FALSE(none.isComplete);
    EXPECT_EQ(none.PG(), 0.f);
    // Water in the family colour, the surface lighter by 0.45 a channel.
    EXPECT_EQ(S_TaskInfo(205, 1, 0).colorWater(), Color(0.6862745f, 0, 0.6862745f, 1));
    // Red (1, 0, 0, 1) plus (0.45, 0.45, 0.45, 1). The sums are not clamped, so red reaches 1.45
    // and alpha 2.
    EXPECT_EQ(S_TaskInfo(1, 1, 0).colorSurface(), Color(1.45f, 0.45f, 0.45f, 2.f));
    EXPECT_EQ(S_TaskInfo(304, 1, 0).colorWater(), Color(1, 1, 0, 1));
}

// The first fruit is worth 20 and each further one 10 more, up to 80 from the seventh on. Seven
// fruits make 20 + 30 + 40 + 50 + 60 + 70 + 80 = 350, eight 430 and ten 590. A count of zero or
// below adds nothing.
TEST_F(LevelFlow, ScoreAddsTwentyThirtyAndSoOnPerFruit) {
    const struct {
        int counts;
        int gain;
    } cases[] = {{0, 0}, {-2, 0}, {1, 20}, {2, 50}, {3, 90}, {4, 140}, {7, 350}, {8, 430}, {10, 590}};
    for (const auto& c : cases) {
        GameData& data = GameData::I();
        data.Reset();
        data.ScoreDirty(c.counts);
        EXPECT_EQ(data.score(), c.gain) << c.counts;
    }
}

TEST_F(LevelFlow, StarsArePostedOncePerThreshold) {
    GameData& data = GameData::I();
    // Set directly, so nothing is posted yet. Two fruits add 50 and pass 4000, which posts star 0;
    // one more adds 20, passes no threshold and posts -1.
    data.mScore = 3990;
    data.ScoreDirty(2);
    EXPECT_EQ(data.score(), 4040);
    EXPECT_EQ(data.stageIndex, 0);
    data.ScoreDirty(1);
    EXPECT_EQ(posted, (std::vector<std::int32_t>{0, -1}));
    EXPECT_FLOAT_EQ(data.scorePg, 4060.f / 12000.f);

    // From 3900, one event crossing 4000 and 8000 (no fruit count makes exactly 4200: 55 fruits
    // make 4190) posts only the higher star.
    posted.clear();
    data.Reset();
    data.mScore = 3900;
    const int fruits = 55;
    // 55 fruits are worth 350 + 48 * 80 = 4190, which takes 3900 to 8090.
    data.ScoreDirty(fruits);
    EXPECT_EQ(posted, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(data.stageIndex, 1);
    data.ScoreDirty(200);
    // The bar is the score over 12000, held at 1 once the score goes beyond that.
    EXPECT_EQ(data.scorePg, 1.f);
    EXPECT_EQ(posted.back(), 2);
}

TEST_F(LevelFlow, LevelIndexRunsThroughThirteenLevelsAndBack) {
    GameData& data = GameData::I();
    std::vector<int> seen;
    for (int i = 0; i < 14; ++i) {
        // The index is read before each step, so seen[13] is the value after thirteen steps, when
        // 12 has wrapped round to 0.
        seen.push_back(data.lv);
        data.NextLv();
    }
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen[12], 12);
    EXPECT_EQ(seen[13], 0);
}

TEST_F(LevelFlow, InitGameTakesTheLevelRecordAndResetsTheScore) {
    // InitGame takes its theme, tasks and fruit mix from the level table, so the table has to be
    // loaded first.
    ConfigManager::I().Init();
    GameData::I().mScore = 999;
    GameData::I().stageIndex = 2;
    GameData::I().scorePg = 0.5f;
    GameCtrl& game = GameCtrl::I();
    game.InitGame(3);  // the fourth level: "1_12,103_12" in the orchard
    const auto record = ConfigManager::I().GetTargetLevelConfig(3);
    EXPECT_EQ(game.themeIndex, record.themeId);
    EXPECT_EQ(game.GetTaskCount(), 2);
    EXPECT_EQ(FruitItemCtrl::I().fruitInfo.size(), 4u);
    EXPECT_EQ(GameData::I().score(), 0);
    EXPECT_EQ(GameData::I().stageIndex, -1);
    EXPECT_EQ(GameData::I().scorePg, 0.5f);  // the HUD empties its bar itself
    EXPECT_TRUE(PropCtrl::I().isEnableSynthesisBigBomb);
}

TEST_F(LevelFlow, ResetEmptiesTheBoardAtTheEndOfTheFrame) {
    StartLevel("101_3", 2);
    GameObject* fruit = PlaceFruit(101, {0, -5});
    // Turns false once the object is destroyed, so it can be tested afterwards where the plain
    // pointer could not.
    Ref<GameObject> ref(fruit);
    GameCtrl& game = GameCtrl::I();
    game.isTaskComplete = game.isBombState = true;
    EXPECT_EQ(BarrierItemCtrl::I().barrierNum, 2);
    // Switched off by hand, so the check below proves that Reset turns physics on again.
    Physics2D::SetAutoSimulation(false);
    game.Reset();
    EXPECT_FALSE(game.isTaskComplete);
    EXPECT_FALSE(game.isBombState);
    EXPECT_TRUE(Physics2D::autoSimulation());
    EXPECT_EQ(FruitItemCtrl::I().fruitNum, 0);
    EXPECT_TRUE(FruitItemCtrl::I().fruitArr.empty());
    EXPECT_EQ(BarrierItemCtrl::I().barrierNum, 0);
    // Reset leaves this off; it is InitGame that switches it on for a level.
    EXPECT_FALSE(PropCtrl::I().isEnableSynthesisBigBomb);
    // Lists and counts are cleared at once, but the fruit object itself lives until the frame
    // ends.
    Frames(1);
    EXPECT_FALSE(ref);
}

// App.Init against a fresh saved-data store on a fixed day.
class AppStart : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("jj-app-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        // The singletons are dropped once the empty store is open, so Init works with new ones
        // instead of those used by the base set-up.
        DataManager::Destroy();
        ConfigManager::Destroy();
        TimeRecord::Destroy();
        now = MsOfDate({2026, 12, 23}) + 10 * 3'600'000;
        // The clock reads the fixture's member, so changing it moves time. TearDown must put the
        // system clock back before the fixture is gone.
        Clock::SetTestClock([this] { return now; }, [](std::int64_t) { return 0; });
    }
    void TearDown() override {
        Clock::UseSystemClock();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        // The flag is static and would otherwise carry over into the next test.
        App::isInit = false;
        LevelTest::TearDown();
    }
    std::filesystem::path dir;
    std::int64_t now = 0;
};

TEST_F(AppStart, InitLoadsDataTablesAndTimeAndGivesTheDailyProps) {
    App::Init();
    EXPECT_TRUE(App::isInit);
    EXPECT_EQ(ConfigManager::I().mCsvLevel.size(), 13u);
    EXPECT_TRUE(TimeRecord::I().isFirstLoginToday());
    for (E_PropType t : {E_PropType::Rainbow, E_PropType::Position, E_PropType::Knife, E_PropType::Bomb_Circle})
        EXPECT_EQ(DataManager::I().GetPropNumByType(t), 3);
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Bomb_line), 0);
    // Writes the props and the login day to the store before Init runs again.
    DataManager::I().CheckSave();
    TimeRecord::I().CheckSave();

    // The HUD runs Init again when the scene is made anew: the same day gives nothing more.
    App::Init();
    EXPECT_FALSE(TimeRecord::I().isFirstLoginToday());
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Knife), 3);

    // The next day adds three more to what is left.
    DataManager::I().PropDirty(E_PropType::Knife, -2);
    DataManager::I().CheckSave();
    // One day in milliseconds, so the clock shows the same hour on the following date.
    now += 86'400'000;
    App::Init();
    // 3 given, 2 spent, 3 more given makes 4; the untouched Rainbow reaches 3 + 3 = 6.
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Knife), 4);
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Rainbow), 6);
}

}  // namespace
