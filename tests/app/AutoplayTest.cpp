// The scripted player through the real executable: thirteen levels from level 1 back to level 1
// with no error line, and a run cut short reported as a failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "content/autoplay/ScriptedPlay.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

using GameRun = jjtest::CommandRun;

GameRun RunGame(const std::string& args) { return jjtest::RunCommand(std::string(JJ_GAME_EXE) + " " + args); }

class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("jj-autoplay-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// All thirteen levels and level 1 again; the sanitizer build, several times slower, plays the
// first four (its memory checks see the same code paths).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevels = 4;
#else
constexpr int kLevels = 13;
#endif

TEST_F(Autoplay, PlaysTheLevelsInOrderWithoutAnError) {
    const double cpu0 = content::CpuSeconds(content::CpuOf::Children);
    const std::string n = std::to_string(kLevels);
    const GameRun r = RunGame("--headless --autoplay --levels " + n + " --seed 7 --data-dir " + dir.string());
    const double cpu = content::CpuSeconds(content::CpuOf::Children) - cpu0;
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("(^|\n)autoplay: passed " + n + " levels in ([0-9]+) frames\n")));
    EXPECT_EQ(r.out.find("error:"), std::string::npos);
    // The run starts on the loading screen: consent, sign-in, then the play-time limits with the
    // game scene, before the first level.
    const auto agreed = r.out.find("autoplay: pressed agree");
    const auto signedIn = r.out.find("autoplay: pressed sign-in (1)");
    const auto limits = r.out.find("TapSDKCtrl Init -------");
    const auto first = r.out.find("Level 1 starts");
    EXPECT_LT(agreed, signedIn);
    EXPECT_LT(signedIn, limits);
    EXPECT_LT(limits, first);
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(r.out.find("TapSDKCtrl init call = code = {\"code\":500"), std::string::npos) << "an adult is let in";
    // Every level once, in order, then the one after the last (level 1 after level 13).
    std::string starts, expected;
    const std::regex start("Level ([0-9]+) starts");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), start); it != std::sregex_iterator(); ++it)
        starts += (*it)[1].str() + " ";
    for (int i = 0; i <= kLevels; ++i) expected += std::to_string(i % 13 + 1) + " ";
    EXPECT_EQ(starts, expected);
    RecordProperty("frames", m[2].str());
    RecordProperty("cpu_seconds", std::to_string(cpu));
    std::printf("autoplay of %d levels: %s frames, %.1f s CPU\n", kLevels, m[2].str().c_str(), cpu);
}

// The scripted player with one seed plays the same game twice: same frames, same score, fruits in
// the same places. Another seed moves the board, so the hash does look at it.
TEST_F(Autoplay, OneSeedPlaysTheSameGameTwice) {
    const std::regex line(
        R"((^|\n)(autoplay: frame ([0-9]+) level [0-9]+ score ([0-9]+) board [0-9a-f]{16} \(([0-9]+) fruits\))\n)");
    // The line, then its frame, score and fruit count.
    auto play = [&](int seed, const std::string& run) -> std::array<std::string, 4> {
        // The loading screen takes the first 300 frames (consent, sign-in, the 3.33 s load).
        const GameRun r = RunGame("--headless --autoplay --frames 1200 --seed " + std::to_string(seed) + " --data-dir " +
                                  (dir / run).string());
        const std::string tail = r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
        EXPECT_EQ(r.status, 0) << tail;
        std::smatch m;
        if (!std::regex_search(r.out, m, line)) {
            ADD_FAILURE() << "no fingerprint line in\n" << tail;
            return {};
        }
        return {m[2].str(), m[3].str(), m[4].str(), m[5].str()};
    };
    const auto first = play(7, "a"), second = play(7, "b"), other = play(8, "c");
    ASSERT_FALSE(first[0].empty());
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], "1200");
    EXPECT_GT(std::stoi(first[2]), 0) << "the player scored nothing in 1200 frames";
    EXPECT_GT(std::stoi(first[3]), 0);
    EXPECT_NE(first[0], other[0]);
    std::printf("%s\n", first[0].c_str());
}

TEST_F(Autoplay, ARunCutShortFailsWithAReason) {
    const GameRun r = RunGame("--headless --autoplay --levels 2 --frames 120 --seed 7 --data-dir " + dir.string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("error: autoplay: stopped after passing 0 of 2 levels"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("autoplay: passed"), std::string::npos);
}

}  // namespace
