// The tables the game ships: they load without a conversion error and every level can be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/CSVLevel.h"
#include "data/CSVQuesion.h"
#include "data/CSVRoot.h"
#include "data/CSVTypeData.h"
#include "data/ConfigManager.h"
#include "data/CsvHelper.h"
#include "data/LevelCheck.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using engine::LogCapture;
using VellUtils::EasyCSV::CSVLevel;
using VellUtils::EasyCSV::CSVQuesion;
using VellUtils::EasyCSV::CSVTypeData;
using VellUtils::EasyCSV::CsvHelper;

namespace {

// Loads the game's own tables anew for each test through ConfigManager and collects in problems
// whatever was logged above plain information on the way.
class ShippedTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root has to be set before Init(), which reads the tables under it. CsvHelper
        // and ConfigManager outlive a test, so what an earlier one left is dropped first.
        engine::Resources::SetAssetRoot(std::string(JJ_SOURCE_DIR) + "/assets");
        CsvHelper::Clear();
        ConfigManager::Destroy();
        ConfigManager::I().Init();
        for (const auto& entry : log.Entries()) {
            if (entry.level != engine::LogLevel::Info) problems.push_back(entry.text);
        }
    }
    void TearDown() override {
        CsvHelper::Clear();
        ConfigManager::Destroy();
        engine::Resources::SetAssetRoot({});
    }
    // Built with the fixture, before SetUp() runs, so it catches the lines of the load.
    LogCapture log;
    std::vector<std::string> problems;
};

// Fruits the player must burst, each weighed by how rare its kind is in the mix.
double Effort(const LevelCheck& check) {
    double total = 0;
    for (const auto& f : check.fruits) total += f.rate;
    double effort = 0;
    for (const auto& t : check.tasks) {
        for (const auto& f : check.fruits) {
            // The rarer the kind, the more each needed fruit costs: with rates 10, 10 and 20 the
            // total is 40, so 5 of a kind at 10 cost 5 * 40 / 10 = 20, and 5 of the kind at 20
            // cost 10. total is a double, which keeps the division from dropping fractions.
            if (f.typeId == t.typeId) effort += t.needNum * total / f.rate;
        }
    }
    return effort;
}

}  // namespace

TEST_F(ShippedTablesTest, LoadWithoutAnyWarningOrError) {
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const char* name : {"CSVLevel", "CSVTypeData", "CSVQuesion"}) EXPECT_TRUE(CsvHelper::Contains(name)) << name;

    const auto root = engine::LoadDataAsset<VellUtils::EasyCSV::CSVRoot>("CSVRoot/CSVRoot");
    ASSERT_TRUE(root.has_value());
    std::string reason;
    for (const auto& asset : root->textAssets) {
        // Starts as false so that an asset with a name other than the three below fails instead of
        // being passed over.
        bool valid = false;
        if (asset.name == "CSVLevel") valid = CsvHelper::IsCsvStringValid<CSVLevel>(asset.text, reason);
        if (asset.name == "CSVTypeData") valid = CsvHelper::IsCsvStringValid<CSVTypeData>(asset.text, reason);
        if (asset.name == "CSVQuesion") valid = CsvHelper::IsCsvStringValid<CSVQuesion>(asset.text, reason);
        EXPECT_TRUE(valid) << asset.name << ": " << reason;
    }
}

TEST_F(ShippedTablesTest, ThirteenPlayableLevelsOnARisingCurve) {
    const auto& levels = ConfigManager::I().mCsvLevel;
    ASSERT_EQ(levels.size(), 13u);
    double previous = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelCheck check = CheckLevel(levels[i]);
        const std::string where = "level " + std::to_string(i + 1);
        EXPECT_TRUE(check.IsClean()) << where << ": " << check.problems.front();
        EXPECT_GE(check.tasks.size(), 1u) << where;
        EXPECT_LE(check.tasks.size(), 3u) << where;
        EXPECT_GE(levels[i].themeId, LevelCheck::kMinThemeId) << where;
        EXPECT_LE(levels[i].themeId, LevelCheck::kMaxThemeId) << where;
        std::set<int> mixKinds;
        for (const auto& f : check.fruits) mixKinds.insert(f.typeId);
        for (const auto& t : check.tasks) EXPECT_TRUE(mixKinds.contains(t.typeId)) << where << " task " << t.typeId;

        // The content brief's shape: three kinds and one task first, then two tasks over four
        // kinds, then the ice themes with five kinds and needs of 15 to 40.
        if (i < 3) {
            EXPECT_EQ(check.tasks.size(), 1u) << where;
            EXPECT_EQ(mixKinds.size(), 3u) << where;
        } else if (i < 7) {
            EXPECT_EQ(check.tasks.size(), 2u) << where;
            EXPECT_EQ(mixKinds.size(), 4u) << where;
        } else {
            EXPECT_EQ(mixKinds.size(), 5u) << where;
            EXPECT_TRUE(levels[i].themeId == 3 || levels[i].themeId == 4) << where;
            for (const auto& t : check.tasks) {
                EXPECT_GE(t.needNum, 15) << where;
                EXPECT_LE(t.needNum, 40) << where;
            }
        }
        // No level is noticeably easier than the one before it.
        const double effort = Effort(check);
        // A level may cost up to 5 percent less than the one before: after 100, a 95 still passes.
        // The first level is compared with 0.
        EXPECT_GE(effort, previous * 0.95) << where;
        previous = effort;

        const CSVLevel played = ConfigManager::I().GetTargetLevelConfig(static_cast<int>(i));
        EXPECT_EQ(played.juiceInfo, levels[i].juiceInfo) << where;
        EXPECT_EQ(played.fruits, levels[i].fruits) << where;
    }
    // previous now holds the effort of the last level. The loop alone would let twelve small drops
    // in a row through; this demands a tenfold rise over the whole list.
    EXPECT_GE(previous, 10 * Effort(CheckLevel(levels[0])));
}

TEST_F(ShippedTablesTest, CatalogueEntriesSitWhereTheirCodesSay) {
    const auto rows = CsvHelper::ConvertToList<CSVTypeData>("CSVTypeData");
    ASSERT_GE(rows.size(), 20u);
    std::vector<std::string> tabs;
    std::map<std::string, std::vector<std::string>> namesByTab;
    std::map<std::string, int> codeOfName;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CSVTypeData& row = rows[i];
        EXPECT_EQ(row.id, static_cast<int>(i));  // details are fetched by position as id
        EXPECT_FALSE(row.name.empty());
        EXPECT_FALSE(row.description.empty());
        // A vector rather than a set keeps the order of first appearance, which the check after
        // the loop compares.
        if (std::find(tabs.begin(), tabs.end(), row.type) == tabs.end()) tabs.push_back(row.type);
        auto& names = namesByTab[row.type];
        if (std::find(names.begin(), names.end(), row.name) == names.end()) names.push_back(row.name);
        // A name seen again gets the place of its first row, so repeated names do not shift the
        // count. The third new name of a tab has place 3, and its typeId must leave 3 when divided
        // by 100.
        const auto position = std::find(names.begin(), names.end(), row.name) - names.begin() + 1;
        EXPECT_EQ(row.typeId % 100, position) << row.name;  // 1-based place in its tab
        // emplace leaves an existing entry alone, so it->second is the code of the first row with
        // this tab and name. The tab is part of the key, so the same name in two tabs may have two
        // codes.
        const auto [it, fresh] = codeOfName.emplace(row.type + "/" + row.name, row.typeId);
        EXPECT_EQ(it->second, row.typeId) << row.name;  // one code per entry
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"水果", "果汁", "推荐"}));
    EXPECT_EQ(namesByTab["水果"].size(), 16u);
}

TEST_F(ShippedTablesTest, QuizHasTwentyOrMoreTwoAnswerQuestions) {
    const auto questions = CsvHelper::ConvertToList<CSVQuesion>("CSVQuesion");
    ASSERT_GE(questions.size(), 20u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const CSVQuesion& q = questions[i];
        EXPECT_EQ(q.id, static_cast<int>(i));
        EXPECT_FALSE(q.description.empty());
        EXPECT_FALSE(q.rightAnswer.empty());
        EXPECT_FALSE(q.wrongAnswer.empty());
        // With equal texts the player could not tell the right answer from the wrong one.
        EXPECT_NE(q.rightAnswer, q.wrongAnswer);
        // insert() reports false for a text that is already in the set.
        EXPECT_TRUE(seen.insert(q.description).second) << "asked twice: " << q.description;
    }
}
