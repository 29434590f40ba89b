// Saved numbers that come from outside (an edited or damaged store): bounded on load and on every
// change, one bad value never costs the good ones, and a huge record does not swell the log.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <unistd.h>

#include "data/DataManager.h"
#include "data/LevelCheck.h"
#include "data/SaveManager.h"
#include "data/TimeRecord.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "services/GlobalEvent.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Prefs;

namespace {

constexpr std::int64_t kHour = 3'600'000;

class SavedBounds : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("jj-bounds-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        DataManager::Destroy();
        TimeRecord::Destroy();
        // 10:00 on 2026-12-23 in a zone 8 hours east of UTC.
        now = engine::MsOfDate({2026, 12, 23}) + 2 * kHour;
        engine::Clock::SetTestClock([this] { return now; }, [](std::int64_t) { return 8 * 3600; });
    }
    void TearDown() override {
        engine::Clock::UseSystemClock();
        Prefs::Close();
        fs::remove_all(dir);
        VellEvents::GlobalEvent::RemoveAll();
        EngineTest::TearDown();
    }
    fs::path dir;
    std::int64_t now = 0;
};

TEST_F(SavedBounds, PropCountsSaturateAtTheLimitAndNegativeSavedCountsLoadAsZero) {
    Prefs::SetString("GAMEDataSave", R"({"propData":{"3":2147483646,"4":-7,"5":2}})");
    LogCapture log;
    DataManager& data = DataManager::I();
    data.Init();
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Rainbow), 0);
    EXPECT_TRUE(log.Contains("is below 0; it loads as 0"));

    data.PropDirty(E_PropType::Bomb_Circle, 3);  // the daily gift on a count near the limit
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Bomb_Circle), INT_MAX);
    EXPECT_TRUE(log.Contains("reached its limit"));
    data.PropDirty(E_PropType::Bomb_Circle, -1);
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Bomb_Circle), INT_MAX - 1);
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Knife), 2);
}

TEST_F(SavedBounds, DaysStayWithinTheirRangeAndAFarFutureStartDoesNotWrap) {
    struct Case {
        const char* stored;
        int gameDays;       // after Init
        bool firstToday;
    };
    const Case cases[] = {
        // A new day with the count at its limit keeps the limit.
        {R"({"lastGameTime":1000,"gameDays":2147483647,"nextSignTime":-1,"signDays":-1})", INT_MAX, true},
        // Days below 0 on a record that has a start load as 0, then the new day counts.
        {R"({"lastGameTime":1000,"gameDays":-50,"nextSignTime":-1,"signDays":-1})", 1, true},
        // A last start at the 64-bit limit, east of UTC: a clock set back, not a new day.
        {R"({"lastGameTime":9223372036854775000,"gameDays":3,"nextSignTime":-1,"signDays":-1})", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TimeRecord::Destroy();
        Prefs::SetString("TimeRecordTimeData", c.stored);
        TimeRecord& record = TimeRecord::I();
        record.Init();
        EXPECT_EQ(record.mData.gameDays, c.gameDays);
        EXPECT_EQ(record.isFirstLoginToday(), c.firstToday);
        EXPECT_EQ(record.mData.lastGameTime, now);
    }
    // Signing in with the calendar index at its limit keeps it there.
    TimeRecord::Destroy();
    Prefs::SetString("TimeRecordTimeData", R"({"lastGameTime":1000,"gameDays":1,"nextSignTime":-1,"signDays":2147483647})");
    TimeRecord::I().Init();
    TimeRecord::I().SignDirty();
    EXPECT_EQ(TimeRecord::I().mData.signDays, INT_MAX);
    EXPECT_EQ(engine::Clock::ToLocalMs(INT64_MAX - 5), INT64_MAX);
    EXPECT_EQ(engine::Clock::FromLocalMs(INT64_MIN + 5), INT64_MIN);
}

TEST_F(SavedBounds, OneBadValueDefaultsOnlyItselfAndTheTextIsKept) {
    const std::string stored = R"({"propData":{"2":4,"3":"three","4":99999999999,"5":6}})";
    Prefs::SetString("GAMEDataSave", stored);
    LogCapture log;
    DataManager& data = DataManager::I();
    data.Init();
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Position), 4);
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Knife), 6);
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Bomb_Circle), 0);
    EXPECT_EQ(data.GetPropNumByType(E_PropType::Rainbow), 0);
    EXPECT_EQ(Prefs::GetString("GAMEDataSave.unreadable"), stored);
    EXPECT_TRUE(log.Contains("2 of its values cannot be read", engine::LogLevel::Error));

    // The next save writes the good counts; the damaged text stays beside it.
    data.PropDirty(E_PropType::Knife, 1);
    data.CheckSave();
    EXPECT_EQ(Prefs::GetString("GAMEDataSave"), R"({"propData":{"2":4,"3":0,"4":0,"5":7}})");
    EXPECT_EQ(Prefs::GetString("GAMEDataSave.unreadable"), stored);
}

TEST_F(SavedBounds, AHugeRecordIsLoggedByItsHeadAndSize) {
    std::string big = R"({"propData":{"3":1},"pad":")" + std::string(100'000, 'x') + R"("})";
    Prefs::SetString("GAMEDataSave", big);
    LogCapture log;
    DataManager::I().Init();
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Bomb_Circle), 1);
    bool found = false;
    for (const auto& e : log.Entries()) {
        if (e.text.rfind("LOAD JSON:GAMEDataSave:", 0) != 0) continue;
        found = true;
        EXPECT_LT(e.text.size(), 300u);
        EXPECT_NE(e.text.find("(" + std::to_string(big.size()) + " bytes)"), std::string::npos);
    }
    EXPECT_TRUE(found);
    // A record of ordinary size is logged whole.
    log.Clear();
    Prefs::SetString("GAMEDataSave", R"({"propData":{"3":1}})");
    DataManager::I().Load();
    EXPECT_EQ(log.Count(R"(LOAD JSON:GAMEDataSave:{"propData":{"3":1}})"), 1);
}

TEST(LevelMixRates, ASumPastTheIntegerLimitIsRefusedWithAReason) {
    VellUtils::EasyCSV::CSVLevel level;
    level.themeId = 1;
    level.juiceInfo = "1_10,2_5";
    level.fruits = "1_2147483000,2_1000,3_5";
    const LevelCheck check = CheckLevel(level);
    ASSERT_EQ(check.fruits.size(), 2u);
    EXPECT_EQ(check.fruits[0].rate, 2147483000);
    EXPECT_EQ(check.fruits[1].typeId, 3);
    ASSERT_EQ(check.tasks.size(), 1u);  // kind 2 is no longer in the mix
    bool reported = false;
    for (const auto& p : check.problems) reported = reported || p.find("2_1000 takes the mix's total rate past") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
