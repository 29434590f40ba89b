// Drawing never changes the game's course, and neither does what ran before in the process: one
// seed played by the scripted player gives the same board frame by frame drawn into the null
// backend and with no backend at all, run after run (the level-play benchmark plays its two
// rows in one process).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/autoplay/AutoPlayer.h"
#include "content/autoplay/ScriptedPlay.h"
#include "support/EngineFixture.h"

namespace {

using content::ScriptedPlaySettings;

class DrawnUndrawnTest : public jjtest::EngineTest {
protected:
    // The fingerprint after every frame.
    static std::vector<std::string> Play(bool drawn, int frames, content::ScriptedPlayResult* result = nullptr) {
        ScriptedPlaySettings s;
        s.drawn = drawn;
        s.frames = frames;
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(frames));
        const auto r = content::PlayScripted(s, [&](const content::AutoPlayer& p) { lines.push_back(p.Fingerprint()); });
        if (result) *result = r;
        return lines;
    }
};

// The first frame two runs part at, with both lines; empty when they never do.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) return "frame " + std::to_string(i + 1) + ":\n  " + a[i] + "\n  " + b[i];
    }
    return a.size() == b.size() ? "" : "different lengths";
}

// Two levels and a half: the level passed popup, its "Next", the bombs at the end of a level.
TEST_F(DrawnUndrawnTest, OneSeedPlaysTheSameGameDrawnAndUndrawnRunAfterRun) {
    constexpr int kFrames = 3000;
    content::ScriptedPlayResult drawnRun, undrawnRun;
    const auto drawn = Play(true, kFrames, &drawnRun);
    const auto undrawn = Play(false, kFrames, &undrawnRun);
    EXPECT_EQ(FirstDifference(drawn, undrawn), "");
    EXPECT_GE(undrawnRun.levelsPassed, 2) << undrawnRun.fingerprint;
    EXPECT_GT(undrawnRun.taps, 10);
    EXPECT_EQ(drawnRun.taps, undrawnRun.taps);
    // Clean runs, as the level-play benchmark requires of its rows.
    EXPECT_EQ(drawnRun.errorLines + undrawnRun.errorLines, 0);
}

}  // namespace
