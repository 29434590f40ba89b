/*
 * Feeds argument lists straight to the parser, without starting the game, and looks at the options
 * or the error it returns. Accepted lines are compared option by option, defaults included.
 * Refused lines sit in a table beside a fragment of the expected message, so the wording around
 * that fragment can change freely.
 */
#include <gtest/gtest.h>

#include "app/juicejar/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/jj"});
    // Stops here on an error, since the options checked below would then mean little.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, "/tmp/jj");
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
    // -1 means that no --frames was given; the option itself refuses negative numbers, so the two
    // cannot be confused.
    EXPECT_EQ(ParseCommandLine({}).options.frames, -1);
    EXPECT_EQ(ParseCommandLine({"--screenshot", "out.png", "--frames", "3"}).options.screenshot, "out.png");
    EXPECT_TRUE(ParseCommandLine({"--demo"}).options.demo);
    EXPECT_TRUE(ParseCommandLine({"--autoplay"}).options.autoplay);
    // 0 likewise means no --levels, as an explicit 0 is refused.
    EXPECT_EQ(ParseCommandLine({"--autoplay"}).options.levels, 0);
    EXPECT_EQ(ParseCommandLine({"--autoplay", "--levels", "13"}).options.levels, 13);
    EXPECT_FALSE(ParseCommandLine({}).options.demo);
    const auto w = ParseCommandLine({"--window", "1280x720", "--fullscreen"});
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.options.window, std::make_pair(1280, 720));
    EXPECT_TRUE(w.options.fullscreen);
    EXPECT_FALSE(ParseCommandLine({}).options.window.has_value());
    EXPECT_FALSE(ParseCommandLine({}).options.fullscreen);
}

TEST(CommandLine, RejectsBadInputWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"--frames"}, "needs"},
        {{"--frames", "-3"}, "non-negative"},
        {{"--frames", "12x"}, "non-negative"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--data-dir"}, "needs"},
        {{"--what"}, "unknown option"},
        {{"--screenshot"}, "needs"},
        {{"--screenshot", ""}, "file name"},
        {{"--screenshot", "a.png", "--frames", "0"}, "at least one frame"},
        {{"--autoplay", "--levels"}, "needs"},
        {{"--autoplay", "--levels", "0"}, "at least 1"},
        {{"--autoplay", "--levels", "two"}, "at least 1"},
        {{"--levels", "2"}, "needs --autoplay"},
        {{"--window"}, "needs"},
        {{"--window", "1280"}, "WxH"},
        {{"--window", "1280x"}, "WxH"},
        {{"--window", "x720"}, "WxH"},
        {{"--window", "1280x720x3"}, "WxH"},
        {{"--window", "100x720"}, "WxH"},
        {{"--window", "1280x99999"}, "WxH"},
        {{"--window", "-540x960"}, "WxH"},
    };
    // An accepted line fails here too: its error is empty, and no fragment can be found in it.
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}
