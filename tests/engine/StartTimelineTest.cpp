#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/StartTimeline.h"

namespace st = engine::StartTimeline;

namespace {

class StartTimelineTest : public ::testing::Test {
protected:
    void SetUp() override { st::Reset(); }
    void TearDown() override { st::Reset(); }
};

// Marks before Begin are dropped; a step counts its first arrival, or its last one when asked;
// the first present logs one line with every step, later marks and presents change nothing.
TEST_F(StartTimelineTest, StepsInOrderUntilTheFirstPresentThenOneLine) {
    st::Mark("window");
    st::Presented();
    EXPECT_TRUE(st::Steps().empty());

    engine::LogCapture log;
    st::Begin();
    st::Mark("video");
    st::Mark("decode", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    st::Mark("video");
    std::thread worker([] { st::Mark("decode", true); });
    worker.join();
    const auto mid = st::Steps();
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_EQ(mid[0].first, "video");
    EXPECT_EQ(mid[1].first, "decode");
    EXPECT_LT(mid[0].second, 3.0);   // the second "video" did not move it
    EXPECT_GE(mid[1].second, 3.0);   // the later decode did

    st::Presented();
    st::Mark("draw");
    st::Presented();
    const auto steps = st::Steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].first, "present");
    EXPECT_GE(steps[2].second, steps[1].second);

    int lines = 0;
    std::string line;
    for (const auto& e : log.Entries()) {
        if (e.text.rfind("Start: ", 0) == 0) {
            ++lines;
            line = e.text;
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(Start: main at \d{10}\.\d{6} s; video \d+\.\d, decode \d+\.\d, present \d+\.\d ms)")))
        << line;
}

}  // namespace
