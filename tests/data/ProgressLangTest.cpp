// The saved progress record (restart, bad and foreign data, bests that never go down) and the
// string tables with the language choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/Lang.h"
#include "data/ProgressManager.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// Valid level numbers run from 0 to 12, so kLevels itself doubles as the first number outside the
// list.
constexpr int kLevels = 13;
// One test checks that nothing is stored here yet and another plants damaged text here, so with a
// key other than the one ProgressManager uses both checks would prove nothing.
constexpr const char* kKey = "GAMEProgressSave";

class ProgressLang : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("jj-progress-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
    }
    void TearDown() override {
        Prefs::Close();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // A new run on the same store: written, closed, reopened, singletons forgotten.
    ProgressManager& Restart() {
        Prefs::Save();
        Prefs::Close();
        EXPECT_TRUE(Prefs::Open(dir));
        // Both singletons keep their values in memory and must go, or the next I() would not read
        // the store again. Callers go on with the returned reference, since an earlier one belongs
        // to the instance dropped here.
        ProgressManager::Destroy();
        Lang::Destroy();
        ProgressManager::I().Init(kLevels);
        return ProgressManager::I();
    }
    fs::path dir;
};

TEST_F(ProgressLang, ProgressSurvivesARestartAndABestNeverGoesDown) {
    ProgressManager& p = ProgressManager::I();
    p.Init(kLevels);
    // -1 stands for no level passed. Levels are reachable up to the highest passed one plus 1: at
    // first 0 alone, and after passing 1, level 2 but not 3.
    EXPECT_EQ(p.MaxPassedLv(), -1);
    EXPECT_TRUE(p.IsReachable(0));
    EXPECT_FALSE(p.IsReachable(1));

    auto r = p.RecordPass(0, 9000, 2);
    EXPECT_TRUE(r.newBest);
    EXPECT_EQ(r.previousBest, 0);
    r = p.RecordPass(0, 5000, 1);  // a worse pass
    EXPECT_FALSE(r.newBest);
    EXPECT_EQ(r.best, 9000);
    r = p.RecordPass(1, 12500, 3);
    EXPECT_TRUE(r.newBest);
    EXPECT_FALSE(Prefs::HasKey(kKey)) << "written by the per-frame check only";
    p.CheckSave();
    EXPECT_FALSE(p.isDirty());

    ProgressManager& q = Restart();
    EXPECT_EQ(q.BestScore(0), 9000);
    EXPECT_EQ(q.BestStars(0), 2);
    EXPECT_EQ(q.BestScore(1), 12500);
    EXPECT_EQ(q.BestStars(1), 3);
    EXPECT_EQ(q.MaxPassedLv(), 1);
    EXPECT_TRUE(q.IsReachable(2));
    EXPECT_FALSE(q.IsReachable(3));
    // Passing an earlier level again lowers neither the highest level nor a best.
    r = q.RecordPass(0, 9500, 1);
    // Score and stars keep separate bests: 9500 beats 9000, while the 1 star of the same pass
    // leaves the earlier 2 in place.
    EXPECT_TRUE(r.newBest);
    EXPECT_EQ(r.previousBest, 9000);
    EXPECT_EQ(q.BestStars(0), 2);
    EXPECT_EQ(q.MaxPassedLv(), 1);
    // A pass outside the list is not kept.
    EXPECT_FALSE(q.RecordPass(kLevels, 100, 1).newBest);
    EXPECT_FALSE(q.IsReachable(kLevels));
    EXPECT_FALSE(q.IsReachable(-1));
}

TEST_F(ProgressLang, BadOrForeignDataLoadsAsDefaultsWithALogLine) {
    struct Case {
        const char* stored;
        int maxPassed;
        int best0, stars0;
    };
    // The fourth case is well-formed JSON with values out of range, such as a highest level of 40
    // where 13 exist. In the last one only level 99 is dropped; the good 700 points and 1 star of
    // level 0 stay.
    const Case cases[] = {
        {"not json at all", -1, 0, 0},
        {"[1,2,3]", -1, 0, 0},
        {R"({"levels":"lots","maxPassedLv":"twelve"})", -1, 0, 0},
        {R"({"levels":{"0":{"bestScore":-50,"bestStars":9}},"maxPassedLv":40})", -1, 0, 0},
        {R"({"levels":{"0":{"bestScore":700,"bestStars":1},"99":{"bestScore":5,"bestStars":1}},"maxPassedLv":0})", 0, 700, 1},
    };
    for (const Case& c : cases) {
        Prefs::SetString(kKey, c.stored);
        // The capture starts before Restart() because the load inside Init() writes the lines
        // checked below.
        LogCapture log;
        ProgressManager& p = Restart();
        EXPECT_EQ(p.MaxPassedLv(), c.maxPassed) << c.stored;
        EXPECT_EQ(p.BestScore(0), c.best0) << c.stored;
        EXPECT_EQ(p.BestStars(0), c.stars0) << c.stored;
        EXPECT_EQ(p.Data().levels.count(99), 0u) << c.stored;
        EXPECT_TRUE(log.Contains("", LogLevel::Warning) || log.Contains("", LogLevel::Error)) << "no log line for " << c.stored;
        EXPECT_TRUE(p.IsReachable(0));
    }
}

TEST_F(ProgressLang, BothTablesHoldTheSameKeysWithTextsOfTheirLanguage) {
    Lang& lang = Lang::I();
    const auto zh = lang.Keys(Lang::kChinese);
    const auto en = lang.Keys(Lang::kEnglish);
    // Two empty tables would compare equal as well, so the size is checked before the keys.
    ASSERT_GT(zh.size(), 40u);
    EXPECT_EQ(zh, en) << "the tables list the same keys in the same order";
    // Looks for the first byte of a three-byte UTF-8 character: "第" (U+7B2C) starts with 0xE7 and
    // matches, while ASCII bytes stay below 0x80 and continuation bytes below 0xC0. The cast
    // matters where char is signed, since 0xE7 would then compare as a negative number.
    auto hasCjk = [](const std::string& s) {
        for (std::size_t i = 0; i + 2 < s.size(); ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b >= 0xE3 && b <= 0xE9) return true;  // U+3000..U+9FFF lead bytes
        }
        return false;
    };
    for (const std::string& key : en) {
        const std::string e = lang.TrIn(Lang::kEnglish, key);
        const std::string z = lang.TrIn(Lang::kChinese, key);
        EXPECT_FALSE(e.empty()) << key;
        EXPECT_FALSE(hasCjk(e)) << "English entry with Chinese: " << key;
        // Only the version line, a bare format, is the same in both.
        if (key != "settings_version") {
            EXPECT_TRUE(hasCjk(z)) << "Chinese entry without Chinese: " << key;
        }
    }
    // The texts the rules quote are the Chinese entries, word for word.
    EXPECT_EQ(lang.TrIn(Lang::kChinese, "tip_no_prop"), "道具次数已用完，明日刷新");
    EXPECT_EQ(lang.TrIn(Lang::kChinese, "consent_agree"), "同意");
    EXPECT_EQ(lang.TrIn(Lang::kChinese, "health_overtime_btn"), "退出游戏");
    EXPECT_EQ(lang.TrIn(Lang::kEnglish, "hud_level", {"7"}), "Level 7");
    EXPECT_EQ(lang.TrIn(Lang::kChinese, "hud_level", {"7"}), "第7关");
}

TEST_F(ProgressLang, LanguageComesFromTheLocaleAtFirstStartThenFromTheStoredChoice) {
    // Only the first entry names std::pair; it fixes the element type for the braced ones after
    // it.
    for (auto [locale, want] : {std::pair{"zh_CN.UTF-8", "zh"}, {"zh_TW", "zh"}, {"en_GB.UTF-8", "en"}, {"C.UTF-8", "en"},
                                {"de_DE", "en"}, {"", "en"}}) {
        EXPECT_EQ(Lang::LanguageOfLocale(locale), want) << locale;
    }
    const char* old = std::getenv("LC_ALL");
    // setenv may invalidate the pointer that getenv returned, so the text is copied now. old
    // itself is used later only as a sign that the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Lang::I().Language(), "zh") << "first start: from the locale";
    EXPECT_EQ(Prefs::GetString(Lang::kLanguageKey), "zh");
    int told = 0;
    const int id = Lang::I().Subscribe([&] { ++told; });
    EXPECT_TRUE(Lang::I().SetLanguage("en"));
    EXPECT_FALSE(Lang::I().SetLanguage("fr"));
    EXPECT_EQ(told, 1);
    Lang::I().Unsubscribe(id);
    Restart();
    // LC_ALL still says zh_CN here, so "en" can come only from the store.
    EXPECT_EQ(Lang::I().Language(), "en") << "the choice outlives the locale";
    Prefs::SetString(Lang::kLanguageKey, "klingon");
    Lang::Destroy();
    {
        LogCapture log;
        // An unknown stored language counts as no choice: the locale decides again, and LC_ALL
        // still gives zh.
        EXPECT_EQ(Lang::I().Language(), "zh");
        EXPECT_TRUE(log.Contains("stored language \"klingon\" is unknown", LogLevel::Warning));
    }
    if (old) ::setenv("LC_ALL", saved.c_str(), 1);
    else ::unsetenv("LC_ALL");
}

TEST_F(ProgressLang, AMissingKeyShowsItselfAndLogsOnce) {
    LogCapture log;
    EXPECT_EQ(Lang::I().TrIn("en", "no_such_key"), "no_such_key");
    EXPECT_EQ(Lang::I().TrIn("en", "no_such_key"), "no_such_key");
    EXPECT_EQ(log.Count("Lang: no text for no_such_key in en", LogLevel::Error), 1);
}

// Broken tables: a missing one, one without the text column, a repeated key, a quoted cell
// with a comma and a line break. Each problem is logged; nothing stops.
TEST_F(ProgressLang, BrokenTablesAreLoggedAndShowTheirKeys) {
    TempAssets assets;
    // The header says words instead of text, so the whole table is refused and hud_level shows its
    // key although a row for it exists.
    assets.Write("strings/zh.csv", "key,words\nhud_level,第{0}关\n");
    assets.Write("strings/en.csv", "key,text\nhello,\"Hi, you\nthere\"\nhello,again\n");
    LogCapture log;
    EXPECT_EQ(Lang::I().TrIn("zh", "hud_level", {"2"}), "hud_level");
    EXPECT_TRUE(log.Contains("Lang: strings/zh.csv has no key and text columns", LogLevel::Error));
    // The quotes keep the comma and the line break inside one cell, and of the two rows for hello
    // the first one wins.
    EXPECT_EQ(Lang::I().TrIn("en", "hello"), "Hi, you\nthere");
    EXPECT_TRUE(log.Contains("repeats the key hello", LogLevel::Warning));
    assets.Remove("strings/en.csv");
    // A loaded table stays in memory, so the removed file is noticed only by a new Lang.
    Lang::Destroy();
    EXPECT_EQ(Lang::I().TrIn("en", "hello"), "hello");
    EXPECT_TRUE(log.Contains("Lang: no string table strings/en.csv", LogLevel::Error));
}

}  // namespace
