/*
 * Follows level data from asset files to a playable level. A root asset lists text tables, Init
 * registers them with CsvHelper and builds mCsvLevel from the table named CSVLevel, and
 * GetTargetLevelConfig returns a level after the LevelCheck rules have been applied. The tests
 * write asset files or register a table directly, call Init, then inspect the list, the returned
 * level and the captured log. The table registry and the ConfigManager instance outlive a single
 * test, so the fixture resets both. The last test leaves levels aside and drives the loading rules
 * of SingletonAsset through a small settings type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempAssets.h"
#include "data/CSVLevel.h"
#include "data/ConfigManager.h"
#include "data/CsvHelper.h"
#include "data/LevelCheck.h"
#include "data/SingletonAsset.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using VellUtils::EasyCSV::CSVLevel;
using VellUtils::EasyCSV::CsvHelper;

namespace {

// Two header rows, names then types, so the first data row of a table built from it is row 2. The
// last two cells hold comma-separated items and need quotes as soon as they have more than one.
constexpr const char* kHeader = "id,themeId,juiceInfo,fruits\nint,int,string,string\n";

// The registry and the singleton are cleared on both sides of a test, so neither leftovers from
// elsewhere nor an early exit can leak a table into the next one. The assets member is built
// before SetUp and destroyed after TearDown, so it is still there while the singleton is reset.
class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CsvHelper::Clear();
        ConfigManager::Destroy();
    }
    void TearDown() override {
        CsvHelper::Clear();
        ConfigManager::Destroy();
    }
    TempAssets assets;
};

// The id is fixed at 1; the cases built with this check the theme and the two texts, not the id.
CSVLevel Level(int theme, std::string tasks, std::string fruits) {
    CSVLevel level;
    level.id = 1;
    level.themeId = theme;
    level.juiceInfo = std::move(tasks);
    level.fruits = std::move(fruits);
    return level;
}

}  // namespace

TEST_F(ConfigManagerTest, RegistersListedTablesAndTheFirstAssetOfANameWins) {
    // Covers three kinds of entry: two paths that share the last part CSVLevel and so compete for
    // one table name, a path with no file behind it, and an inline object that brings its own name
    // and text.
    assets.Write("CSVRoot/CSVRoot.json",
                 R"({"textAssets": ["a/CSVLevel", "b/CSVLevel", "missing/CSVOther",
                                    {"name": "Inline", "text": "k,value\n-,-\nx,1"}]})");
    assets.Write("a/CSVLevel.csv", std::string(kHeader) + "1,1,\"1_5\",\"1_50,2_50\"\n");
    assets.Write("b/CSVLevel.csv", std::string(kHeader) + "9,2,\"2_5\",\"2_50,1_50\"\n");
    LogCapture log;
    ConfigManager::I().Init();
    ASSERT_EQ(ConfigManager::I().mCsvLevel.size(), 1u);
    // Had the second file replaced the first, the single level would carry id 9.
    EXPECT_EQ(ConfigManager::I().mCsvLevel[0].id, 1);
    EXPECT_TRUE(CsvHelper::Contains("Inline"));
    EXPECT_FALSE(CsvHelper::Contains("CSVOther"));  // a missing text asset is skipped with a log line
    EXPECT_TRUE(log.Contains("missing/CSVOther", LogLevel::Warning));
}

TEST_F(ConfigManagerTest, InitAgainRebuildsTheListWithoutParsingAgain) {
    assets.Write("CSVRoot/CSVRoot.json", R"({"textAssets": ["CSVRoot/CSVLevel"]})");
    assets.Write("CSVRoot/CSVLevel.csv", std::string(kHeader) + "1,1,\"1_5\",\"1_50,2_50\"\n");
    ConfigManager::I().Init();
    assets.Write("CSVRoot/CSVLevel.csv", std::string(kHeader) + "7,1,\"1_5\",\"1_50,2_50\"\n8,1,\"1_5\",\"1_50\"\n");
    // The file now holds ids 7 and 8, but a CSVLevel table is already registered and wins over the
    // asset, so the list still has the one level with id 1.
    ConfigManager::I().Init();
    ASSERT_EQ(ConfigManager::I().mCsvLevel.size(), 1u);
    EXPECT_EQ(ConfigManager::I().mCsvLevel[0].id, 1);

    // What the registry holds is what the list is rebuilt from.
    CsvHelper::Create("CSVLevel", std::string(kHeader) + "5,1,\"1_5\",\"1_50,2_50\"\n6,1,\"1_5\",\"1_50,2_50\"\n");
    ConfigManager::I().Init();
    // Create, unlike the asset list, does replace a registered name. A size of 2 rather than 3
    // also shows that Init starts the list afresh instead of appending to it.
    ASSERT_EQ(ConfigManager::I().mCsvLevel.size(), 2u);
    EXPECT_EQ(ConfigManager::I().mCsvLevel[1].id, 6);
}

TEST_F(ConfigManagerTest, LevelsAreFoundByPositionAndEmptyIdsAreNotLevels) {
    assets.Write("CSVRoot/CSVRoot.json", R"({"textAssets": ["CSVRoot/CSVLevel"]})");
    assets.Write("CSVRoot/CSVLevel.csv", std::string(kHeader) +
                                             "20,2,\"2_6\",\"2_50,1_50\"\n"
                                             ",1,\"1_5\",\"1_50,2_50\"\n"
                                             "10,1,\"1_5\",\"1_50,2_50\"\n");
    ConfigManager::I().Init();
    const auto& manager = ConfigManager::I();
    // The middle row has an empty id and is dropped, so positions count only the remaining levels.
    // File order is kept: index 0 is id 20 and index 1 is id 10, with no sorting by id.
    ASSERT_EQ(manager.mCsvLevel.size(), 2u);
    EXPECT_EQ(manager.GetTargetLevelConfig(0).id, 20);
    EXPECT_EQ(manager.GetTargetLevelConfig(0).juiceInfo, "2_6");
    EXPECT_EQ(manager.GetTargetLevelConfig(1).id, 10);
    EXPECT_EQ(manager.GetTargetLevelConfig(1).themeId, 1);
}

TEST_F(ConfigManagerTest, MissingAssetOrLevelTableGivesAnEmptyListAndTheBuiltInLevel) {
    {
        // The inner scope ends this capture before the second stage begins, so the later check for
        // \"no data asset\" looks at fresh log lines only.
        LogCapture log;
        ConfigManager::I().Init();
        EXPECT_TRUE(ConfigManager::I().mCsvLevel.empty());
        EXPECT_TRUE(log.Contains("no data asset CSVRoot/CSVRoot", LogLevel::Error));
        EXPECT_TRUE(log.Contains("no table CSVLevel", LogLevel::Error));
        const CSVLevel level = ConfigManager::I().GetTargetLevelConfig(0);
        EXPECT_TRUE(log.Contains("GetTargetLevelConfig: no level loaded", LogLevel::Error));
        // The built-in level has to pass the same rules as table data without a single problem.
        EXPECT_TRUE(CheckLevel(level).IsClean());
        EXPECT_EQ(level.themeId, 1);
    }
    // A root asset that exists but lists nothing leaves only the table error, since the asset
    // itself is found.
    assets.Write("CSVRoot/CSVRoot.json", R"({"textAssets": []})");
    LogCapture log;
    ConfigManager::I().Init();
    EXPECT_FALSE(log.Contains("no data asset"));
    EXPECT_TRUE(log.Contains("no table CSVLevel", LogLevel::Error));
}

TEST_F(ConfigManagerTest, LevelRulesRepairWhatTheyCanAndSayWhat) {
    // Items read kind_number. In a mix the number is the spawn rate, in a task it is the amount of
    // fruit needed, so 1_12 asks for 12 fruits of kind 1.
    const std::string mix = "1_30,2_30,3_20,101_20";
    struct Case {
        CSVLevel level;
        std::string tasks;  // repaired task text
        std::string fruits;
        int theme;
        // Compared with problems[0] only. The case with the mix \"1_50,x_5,2_0,-1_5\" has three
        // bad items, and just the first message is matched.
        std::string problem;  // fragment of the one problem expected, "" for none
    };
    // Bad items are dropped and the rest are written back in plain form, so \" 1_12, 2_+4\"
    // becomes \"1_12,2_4\" without counting as a problem. An unknown theme becomes 1. The last
    // case differs: kind 999 is reported for its lack of a picture, yet its task and its mix item
    // both stay.
    const Case cases[] = {
        {Level(2, "1_12,101_5", mix), "1_12,101_5", mix, 2, ""},
        {Level(1, " 1_12, 2_+4", mix), "1_12,2_4", mix, 1, ""},  // blanks and signs are still integers
        {Level(1, "abc,1_5", mix), "1_5", mix, 1, "task item \"abc\" is not two integers joined by '_', skipped"},
        {Level(1, "1_5_2,2_5", mix), "2_5", mix, 1, "task item \"1_5_2\" is not two integers"},
        {Level(1, "1_5,,2_5", mix), "1_5,2_5", mix, 1, "task item \"\" is not two integers"},
        {Level(1, "1_0,2_5", mix), "2_5", mix, 1, "task 1_0 needs no fruit, skipped"},
        {Level(1, "1_-3,2_5", mix), "2_5", mix, 1, "task 1_-3 needs no fruit"},
        {Level(1, "1_5,2_5,3_5,101_5", mix), "1_5,2_5,3_5", mix, 1, "4 tasks but only 3 cups, the first 3 are kept"},
        {Level(1, "4_5,1_5", mix), "1_5", mix, 1, "task 4_5 asks for fruit kind 4 that the mix never spawns"},
        {Level(9, "1_5", mix), "1_5", mix, 1, "theme 9 does not exist, theme 1 is used"},
        {Level(0, "1_5", mix), "1_5", mix, 1, "theme 0 does not exist"},
        {Level(1, "1_5", "1_50,x_5,2_0,-1_5"), "1_5", "1_50", 1, "fruit item \"x_5\" is not two integers"},
        {Level(1, "1_5", "1_50,2_0"), "1_5", "1_50", 1, "fruit item 2_0 has a rate of 0 and never spawns"},
        {Level(1, "1_5", "1_50,-1_5"), "1_5", "1_50", 1, "fruit item -1_5 has a negative kind"},
        {Level(1, "999_5", "999_50,1_50"), "999_5", "999_50,1_50", 1, "fruit kind 999 has no picture"},
    };
    for (const auto& c : cases) {
        const LevelCheck check = CheckLevel(c.level);
        const CSVLevel repaired = check.Repaired(c.level);
        const std::string what = c.level.juiceInfo + " | " + c.level.fruits;
        // Problems alone do not make a level unplayable; one usable task left after the repair is
        // enough.
        EXPECT_TRUE(check.IsPlayable()) << what;
        EXPECT_EQ(repaired.juiceInfo, c.tasks) << what;
        EXPECT_EQ(repaired.fruits, c.fruits) << what;
        EXPECT_EQ(repaired.themeId, c.theme) << what;
        if (c.problem.empty()) {
            EXPECT_TRUE(check.IsClean()) << what << ": " << (check.problems.empty() ? "" : check.problems[0]);
        } else {
            // ASSERT rather than EXPECT, because the next line indexes problems[0] and must not
            // run on an empty vector.
            ASSERT_FALSE(check.problems.empty()) << what;
            EXPECT_NE(check.problems[0].find(c.problem), std::string::npos) << what << ": " << check.problems[0];
        }
    }

    // Levels that cannot be completed.
    for (const CSVLevel& level : {Level(1, "", mix), Level(1, "101-5", mix), Level(1, "1_0", mix),
                                  Level(1, "1_5", ""), Level(1, "1_5", "2_50")}) {
        // Five ways to end up without a task: no text, an item without '_', an amount of 0, an
        // empty mix, and a mix that lacks the kind asked for.
        const LevelCheck check = CheckLevel(level);
        EXPECT_FALSE(check.IsPlayable()) << level.juiceInfo << " | " << level.fruits;
        // The verdict comes last, after the messages for the single items that led to it.
        EXPECT_EQ(check.problems.back(), "no playable task, the level cannot be completed");
    }
}

TEST_F(ConfigManagerTest, TargetLevelIsAlwaysPlayable) {
    CsvHelper::Create("CSVLevel", std::string(kHeader) +
                                      "1,1,\"1_5\",\"1_50,2_50\"\n"
                                      "2,1,\"\",\"1_50,2_50\"\n"      // no task
                                      "3,7,\"bad,2_6\",\"1_50,2_50\"\n"  // bad item, unknown theme
                                      "4,2,\"2_7\",\"1_50,2_50\"\n");
    LogCapture initLog;
    // Init reports bad levels but keeps them in the list, so indexes still match the table rows:
    // ids 1 to 4 sit at indexes 0 to 3.
    ConfigManager::I().Init();
    const auto& manager = ConfigManager::I();
    EXPECT_TRUE(initLog.Contains("CSVLevel level index 1 (id 2): no playable task", LogLevel::Error));
    EXPECT_TRUE(initLog.Contains("CSVLevel level index 2 (id 3): task item \"bad\"", LogLevel::Error));
    EXPECT_TRUE(initLog.Contains("CSVLevel level index 2 (id 3): theme 7 does not exist", LogLevel::Error));

    {
        LogCapture log;
        // Index 1 has no task, so the search moves on to index 2. Its \"bad,2_6\" is cut to
        // \"2_6\" and its theme 7 becomes 1.
        const CSVLevel level = manager.GetTargetLevelConfig(1);
        EXPECT_EQ(level.id, 3);  // the next playable level, repaired
        EXPECT_EQ(level.juiceInfo, "2_6");
        EXPECT_EQ(level.themeId, 1);
        EXPECT_TRUE(log.Contains("level index 1 (id 2) cannot be completed, level index 2 (id 3) is played",
                                 LogLevel::Error));
    }
    {
        LogCapture log;
        // Asked for directly, the same level logs a warning, as it is the requested level that
        // gets played.
        EXPECT_EQ(manager.GetTargetLevelConfig(2).juiceInfo, "2_6");
        EXPECT_TRUE(log.Contains("has data errors, its repaired form is played", LogLevel::Warning));
    }
    {
        LogCapture log;
        EXPECT_EQ(manager.GetTargetLevelConfig(5).id, 3);  // 5 wraps to index 1, then on to 2
        EXPECT_TRUE(log.Contains("level index 5 is beyond the 4 levels, level index 1 is played", LogLevel::Error));
        // Wrapping must work below zero too: -1 becomes 3, the level with id 4, where a bare -1 %
        // 4 in C++ would give -1. Likewise 7 becomes 3 and 4 becomes 0.
        EXPECT_EQ(manager.GetTargetLevelConfig(-1).id, 4);
        EXPECT_EQ(manager.GetTargetLevelConfig(7).id, 4);
        EXPECT_EQ(manager.GetTargetLevelConfig(4).id, 1);
    }
    {
        LogCapture log;
        const CSVLevel level = manager.GetTargetLevelConfig(3);
        EXPECT_EQ(level.id, 4);
        EXPECT_TRUE(log.Entries().empty());  // a clean level says nothing
    }

    // Neither row can be played: the first has no task, the second wants kind 3 from a mix that
    // holds only kind 1.
    CsvHelper::Create("CSVLevel", std::string(kHeader) + "1,1,\"\",\"1_50\"\n2,1,\"3_5\",\"1_50\"\n");
    ConfigManager::I().Init();
    // Started after Init, so the errors Init logs for these two rows are not part of it. The
    // manager reference is still valid because Destroy has not run since it was taken.
    LogCapture log;
    EXPECT_EQ(manager.GetTargetLevelConfig(0).juiceInfo, ConfigManager::FallbackLevel().juiceInfo);
    EXPECT_TRUE(log.Contains("no level can be completed, the built-in level is played", LogLevel::Error));
}

namespace settings {
// Passing itself as the template argument lets the base derive the resource path from the type,
// here config/DemoSettings. The initialisers are the values that remain when the asset or one of
// its keys is absent, and JJ_FIELDS names the members that JSON keys can fill.
struct DemoSettings : VellUtils::SingletonAsset<DemoSettings> {
    int volume = 5;
    std::string title = "none";
    std::vector<engine::TextAsset> csvList;
    JJ_FIELDS(DemoSettings, volume, title, csvList)
};
}  // namespace settings

TEST_F(ConfigManagerTest, SingletonAssetPrefersTheAndroidVariant) {
    using settings::DemoSettings;
    EXPECT_EQ(DemoSettings::ResourcePath(), "config/DemoSettings");
    // Instance keeps what it loaded first, so each change of the files below needs a Destroy
    // before it can be seen.
    DemoSettings::Destroy();
    EXPECT_EQ(DemoSettings::Instance().volume, 5);  // no asset: a default instance
    EXPECT_EQ(DemoSettings::Instance().title, "none");

    assets.Write("config/DemoSettings.json", R"({"volume": 7, "title": "desktop", "csvList": ["t/Table"]})");
    // The hex escape stops at the 'i'. A text starting with a letter from a to f would be
    // swallowed into the escape.
    assets.Write("t/Table.csv", "\xEF\xBB\xBFid\n1");
    EXPECT_EQ(DemoSettings::Instance().volume, 5);  // held until Destroy
    DemoSettings::Destroy();
    EXPECT_EQ(DemoSettings::Instance().title, "desktop");
    // The JSON gives only a path; loading turns it into a text asset with the last path part as
    // name and the file content as text.
    ASSERT_EQ(DemoSettings::Instance().csvList.size(), 1u);
    EXPECT_EQ(DemoSettings::Instance().csvList[0].name, "Table");
    EXPECT_EQ(DemoSettings::Instance().csvList[0].text, "id\n1");  // byte-order mark dropped

    assets.Write("config/DemoSettings_Android.json", R"({"title": "android"})");
    DemoSettings::Load();
    DemoSettings::Destroy();
    EXPECT_EQ(DemoSettings::Instance().title, "android");
    // The Android file replaces the desktop one as a whole. Were the two merged, volume would be 7
    // here.
    EXPECT_EQ(DemoSettings::Instance().volume, 5);  // keys it does not have keep their defaults
    // The fixture resets ConfigManager but not this type, so the test drops its own instance.
    DemoSettings::Destroy();
}
