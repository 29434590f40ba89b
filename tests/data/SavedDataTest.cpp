/*
 * Checks how records reach the key-value store and come back: prop counts through DataManager,
 * dates and sign-in days through TimeRecord, both as JSON text that SaveManager puts into Prefs. A
 * change only marks its manager dirty and CheckSave() does the writing, so the tests that restart
 * call it first. After a restart the singletons are new and Init() has to load the record again.
 * The last two tests cover TimeTrigger and SerializeTool, which do not use the store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "data/DataManager.h"
#include "data/Lang.h"
#include "data/SaveManager.h"
#include "data/SerializeTool.h"
#include "data/TimeRecord.h"
#include "data/TimeTrigger.h"
#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Prefs;

namespace {

constexpr std::int64_t kMin = 60'000, kHour = 3'600'000, kDay = 86'400'000;

// A fresh store folder and fresh singletons per test; a settable clock in a fixed zone.
class SavedData : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("jj-saved-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        DataManager::Destroy();
        TimeRecord::Destroy();
        SetLocalTime(2026, 12, 23, 10, 0, 8 * 3600);
    }
    void TearDown() override {
        // The test clock holds lambdas that point at this fixture, so it must be replaced before
        // the fixture is gone.
        engine::Clock::UseSystemClock();
        Prefs::Close();
        fs::remove_all(dir);
        VellEvents::GlobalEvent::RemoveAll();
        EngineTest::TearDown();
    }
    // Sets the test clock to a local wall-clock time in a zone offsetSeconds east of UTC.
    void SetLocalTime(int y, int mo, int d, int h, int mi, std::int64_t offsetSeconds) {
        offset = offsetSeconds;
        // Turns wall-clock time into UTC: 10:00 in a zone 8 hours east gives 10 h minus 28,800 s *
        // 1000, which is 02:00 UTC. The lambdas read nowUtc and offset at each call, so a later
        // assignment to nowUtc alone moves the clock.
        nowUtc = engine::MsOfDate({y, mo, d}) + h * kHour + mi * kMin - offset * 1000;
        engine::Clock::SetTestClock([this] { return nowUtc; }, [this](std::int64_t) { return offset; });
    }
    // A new run of the game: singletons forgotten, the store reopened from disk.
    void Restart() {
        // A change still waiting for CheckSave() is lost here together with its singleton.
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir));
        DataManager::Destroy();
        TimeRecord::Destroy();
    }
    fs::path dir;
    std::int64_t nowUtc = 0, offset = 0;
};

TEST_F(SavedData, NeverWrittenKeyLeavesRecordAndLogsEmptyText) {
    LogCapture log;
    TimeData t;
    t.gameDays = 42;
    SaveManager::I().Load("TimeRecord", t);
    EXPECT_EQ(t.gameDays, 42);
    EXPECT_EQ(log.Count("LOAD JSON:TimeRecordTimeData:"), 1);
    EXPECT_FALSE(SaveManager::I().HasSave<TimeData>("TimeRecord"));
}

TEST_F(SavedData, KeysAreCallerKeyPlusTypeNameAndJsonIsCompactInOrder) {
    DataSave d;
    d.propData[E_PropType::Knife] = 2;
    d.propData[E_PropType::Bomb_Circle] = 3;
    SaveManager::I().Save("GAME", d);
    EXPECT_EQ(Prefs::GetString("GAMEDataSave"), R"({"propData":{"3":3,"5":2}})");
    EXPECT_FALSE(Prefs::HasKey("GAME"));
    TimeData t;
    SaveManager::I().Save("TimeRecord", t);
    EXPECT_EQ(Prefs::GetString("TimeRecordTimeData"), R"({"lastGameTime":-1,"gameDays":-1,"nextSignTime":-1,"signDays":-1})");
    // Missing members keep their constructor defaults; unknown ones are ignored.
    Prefs::SetString("TimeRecordTimeData", R"({"gameDays":4,"mystery":1})");
    TimeData back;
    SaveManager::I().Load("TimeRecord", back);
    EXPECT_EQ(back.gameDays, 4);
    EXPECT_EQ(back.lastGameTime, -1);
    // A record without propData is an empty inventory.
    Prefs::SetString("GAMEDataSave", "{}");
    DataManager::I().Init();
    EXPECT_TRUE(DataManager::I().Data().propData.empty());
}

TEST_F(SavedData, UnreadableRecordStartsFromDefaultsAndKeepsTheText) {
    Prefs::SetString("GAMEDataSave", "{\"propData\":{\"3\":");
    LogCapture log;
    DataManager::I().Init();
    EXPECT_TRUE(DataManager::I().Data().propData.empty());
    EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Error));
    EXPECT_EQ(Prefs::GetString("GAMEDataSave.unreadable"), "{\"propData\":{\"3\":");
    // The next save writes a good record; the backup stays, and loading again adds no second copy.
    DataManager::I().PropDirty(E_PropType::Knife, 1);
    DataManager::I().CheckSave();
    EXPECT_EQ(Prefs::GetString("GAMEDataSave"), R"({"propData":{"5":1}})");
    Prefs::SetString("GAMEDataSave", "{\"propData\":{\"3\":");
    DataManager::I().Load();
    EXPECT_FALSE(Prefs::HasKey("GAMEDataSave.unreadable2"));
}

TEST_F(SavedData, PropDirtyCountsAnnouncesAndWritesOncePerFrame) {
    int events = 0;
    VellEvents::GlobalEvent::Addlistener(
        VellEvents::GlobalEvents::PropData_Dirty,
        VellEvents::GlobalDelegate<>::Keyed(this, "count", [&] { ++events; }));
    auto& dm = DataManager::I();
    dm.Init();
    dm.PropDirty(E_PropType::Knife, 3);
    dm.PropDirty(E_PropType::Knife, -1);
    dm.PropDirty(E_PropType::Rainbow, 1);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(dm.GetPropNumByType(E_PropType::Knife), 2);
    EXPECT_EQ(dm.GetPropNumByType(E_PropType::Position), 0);
    EXPECT_EQ(dm.Data().propData.count(E_PropType::Position), 0u);  // asking adds nothing
    int writes = 0;
    std::string last;
    for (int frame = 0; frame < 3; ++frame) {
        dm.CheckSave();
        const std::string now = Prefs::GetString("GAMEDataSave");
        // Counts changes of the stored text: frame 0 goes from empty to the record, frames 1 and 2
        // find it unchanged.
        if (now != last) ++writes;
        last = now;
    }
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(dm.isDirty());
}

TEST_F(SavedData, IsCanUsePropShowsTheTipWhenEmpty) {
    std::string tip;
    DataManager::showTip = [&](const std::string& t) { tip = t; };
    auto& dm = DataManager::I();
    dm.Init();
    Lang::I().SetLanguage(Lang::kChinese);
    EXPECT_FALSE(dm.IsCanUseProp(E_PropType::Rainbow));
    EXPECT_EQ(tip, "道具次数已用完，明日刷新");
    Lang::I().SetLanguage(Lang::kEnglish);
    EXPECT_FALSE(dm.IsCanUseProp(E_PropType::Rainbow));
    EXPECT_EQ(tip, Lang::I().TrIn(Lang::kEnglish, DataManager::kNoPropTipKey));
    EXPECT_FALSE(dm.isDirty());
    dm.PropDirty(E_PropType::Rainbow, 1);
    EXPECT_TRUE(dm.IsCanUseProp(E_PropType::Rainbow));
    // The hook is static and its lambda writes to the local tip, so it must not outlive this test.
    DataManager::showTip = nullptr;
}

TEST_F(SavedData, InventorySurvivesARealProcessRestart) {
    // Closed before the fork so that parent and child do not share an open store. The parent does
    // not touch DataManager until the child is done, so the 4 it finds at the end can come only
    // from disk.
    Prefs::Close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::Open(dir);
        DataManager::I().Init();
        DataManager::I().PropDirty(E_PropType::Bomb_Circle, 4);
        DataManager::I().CheckSave();
        // _exit() runs no destructors or exit handlers, so the store has to be closed by hand. It
        // also keeps the child from going on into the rest of the test run.
        Prefs::Close();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(Prefs::Open(dir));
    DataManager::I().Init();
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Bomb_Circle), 4);
}

TEST_F(SavedData, FirstStartOfTheDayByLocalDate) {
    auto& tr = TimeRecord::I();
    tr.Init();  // first start ever
    EXPECT_TRUE(tr.isFirstLoginToday());
    // The first start takes gameDays from its default of -1 to 0, so it counts the new days after
    // that one.
    EXPECT_EQ(tr.mData.gameDays, 0);
    EXPECT_EQ(tr.mData.lastGameTime, nowUtc);
    tr.CheckSave();
    EXPECT_TRUE(SaveManager::I().HasSave<TimeData>("TimeRecord"));

    struct Step {
        int day, hour, minute;
        bool first;
        int gameDays;
    } steps[] = {
        {23, 10, 1, false, 0},   // a minute later
        {23, 23, 59, false, 0},  // late the same day
        {24, 0, 1, true, 1},     // just after local midnight
        {24, 0, 2, false, 1},
        {22, 9, 0, false, 1},    // clock set back a day and more: not a new day
        {23, 8, 0, true, 2},     // the next date after the set-back time counts again
    };
    // The steps build on one another: each compares with the lastGameTime that the step before
    // saved. The start on the 22nd is no new day but still stores its own time, which is why the
    // 23rd then raises the count from 1 to 2.
    for (const Step& s : steps) {
        Restart();
        SetLocalTime(2026, 12, s.day, s.hour, s.minute, offset);
        TimeRecord::I().Init();
        EXPECT_EQ(TimeRecord::I().isFirstLoginToday(), s.first) << s.day << " " << s.hour << ":" << s.minute;
        EXPECT_EQ(TimeRecord::I().mData.gameDays, s.gameDays) << s.day << " " << s.hour << ":" << s.minute;
        EXPECT_EQ(TimeRecord::I().mData.lastGameTime, nowUtc);
        TimeRecord::I().CheckSave();
    }
}

TEST_F(SavedData, DayBoundaryFollowsTheLocalZoneNotUtc) {
    // 23:30 local in a zone 8 hours east is 15:30 UTC; 00:30 local is still the same UTC date.
    SetLocalTime(2026, 12, 23, 23, 30, 8 * 3600);
    TimeRecord::I().Init();
    TimeRecord::I().CheckSave();
    Restart();
    SetLocalTime(2026, 12, 24, 0, 30, 8 * 3600);
    TimeRecord::I().Init();
    EXPECT_TRUE(TimeRecord::I().isFirstLoginToday());
}

TEST_F(SavedData, SignInCalendarAroundSignDirty) {
    auto& tr = TimeRecord::I();
    tr.Init();
    tr.mData.signDays = 2;
    using S = E_SignState;
    // With signDays at 2, index 2 is Signed, 3 can be signed now because the default nextSignTime
    // of -1 has long passed, 4 has to wait its turn, and 7 lies past the end of the calendar.
    EXPECT_EQ(tr.GetSignState(2), S::Signed);
    EXPECT_EQ(tr.GetSignState(3), S::Signing);
    EXPECT_EQ(tr.GetSignState(4), S::NoSign);
    EXPECT_EQ(tr.GetSignState(7), S::SignOver);
    // Signing moves signDays to 3 and holds index 4 back until the next local midnight, here 23
    // December 16:00 UTC. That border is exact: one millisecond earlier is still NoSign.
    tr.SignDirty();
    EXPECT_EQ(tr.GetSignState(3), S::Signed);
    EXPECT_EQ(tr.GetSignState(4), S::NoSign);
    // Next local midnight, in UTC.
    EXPECT_EQ(tr.mData.nextSignTime, engine::MsOfDate({2026, 12, 24}) - offset * 1000);
    nowUtc = tr.mData.nextSignTime - 1;
    EXPECT_EQ(tr.GetSignState(4), S::NoSign);
    nowUtc = tr.mData.nextSignTime;
    EXPECT_EQ(tr.GetSignState(4), S::Signing);
}

TEST_F(SavedData, TimeStampCountsLocalTimeAsEpoch) {
    SetLocalTime(2026, 12, 23, 10, 0, 8 * 3600);
    // The local wall clock is read as if it were UTC: the result lies 10 h after midnight,
    // although the real UTC time is 02:00.
    EXPECT_EQ(SaveManager::GetTimeStamp(), engine::MsOfDate({2026, 12, 23}) + 10 * kHour);
    EXPECT_EQ(VellUtils::TimeStamp::Days(), engine::MsOfDate({2026, 12, 23}) / kDay);
    // The kind decides the conversion: a Local time loses the 8-hour offset, a Utc one comes back
    // as it is.
    VellUtils::DateTime local{engine::MsOfDate({2026, 12, 23}) + 10 * kHour, VellUtils::DateTime::Kind::Local};
    EXPECT_EQ(TimeRecord::I().ConvertDateTimeToUtc_13(local), nowUtc);
    EXPECT_EQ(TimeCtrl::I().ConvertDateTimeToUtc_13({nowUtc, VellUtils::DateTime::Kind::Utc}), nowUtc);
}

TEST_F(SavedData, TimeTriggerWithoutLoopFiresOnce) {
    // When not active, the trigger waits out its interval: frames 1 to 4 use up 4 * 0.0625 = 0.25
    // s and frame 5 fires. When active, it fires in frame 1 without waiting.
    struct Case {
        bool active;
        int firesAt;  // frame index (from 1) of the single fire
    } cases[] = {{false, 5}, {true, 1}};
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create("t");
        auto* trig = go->AddComponent<TimeTrigger>();
        trig->isLoop = false;
        trig->isTriggerActive = c.active;
        trig->triggerInterval = 0.25f;
        std::vector<int> fired;
        int frame = 0;
        trig->eventT.push_back([&] { fired.push_back(frame); });
        // Running on to frame 12 leaves room for a second interval, so a trigger that repeated
        // would be caught.
        for (frame = 1; frame <= 12; ++frame) E().Tick(0.0625);  // exact in binary: 4 frames run 0.25 s down
        EXPECT_EQ(fired, std::vector<int>{c.firesAt}) << c.active;
        EXPECT_FALSE(trig->enabled());
        // The callback refers to fired and frame, which end with this pass of the loop, so the
        // object has to go at once.
        engine::DestroyImmediate(go);
    }
}

TEST_F(SavedData, SerializeToolCopiesByNameAndJoinsArrays) {
    struct A {
        int x = 1;
        std::string name = "a";
        float only = 2;
        JJ_FIELDS(A, x, name, only)
    };
    // B shares x and name with A, in another order and with a wider x. The fields only and other
    // have no partner, so other keeps its 9.
    struct B {
        std::string name;
        long long x = 0;
        int other = 9;
        JJ_FIELDS(B, name, x, other)
    };
    A a;
    a.x = 7;
    B b = SerializeTool::CloneObject<A, B>(a);
    EXPECT_EQ(b.x, 7);
    EXPECT_EQ(b.name, "a");
    EXPECT_EQ(b.other, 9);
    SerializeTool::CopyObjectFields<A, B>(nullptr, &b);  // nothing happens
    const std::vector<std::vector<int>> grid{{1, 2}, {3}, {}};
    const std::string text = SerializeTool::Save2DToString(grid);
    // The empty third row leaves nothing after the second semicolon.
    EXPECT_EQ(text, "1,2;3;");
    auto back = SerializeTool::Load2DFromString<int>("1,2;3", [](std::string_view s) { return std::stoi(std::string(s)); });
    EXPECT_EQ(back, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_TRUE(SerializeTool::Load2DFromString<int>("").empty());
    // Without a parser the cells are counted but not read: two cells give two default values, here
    // 0.
    EXPECT_EQ(SerializeTool::Load2DFromString<int>("5,6")[0], (std::vector<int>{0, 0}));
}

}  // namespace
