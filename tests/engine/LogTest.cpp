/*
 * Checks that log captures nest and filter by level, and that asset paths which are empty,
 * absolute or climb out through ".." are refused.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;

TEST(Log, CapturesNestAndFilterByLevel) {
    LogCapture outer;
    Log::Info("a");
    {
        LogCapture inner;
        Log::Error("b");
        EXPECT_EQ(inner.Count("b", LogLevel::Error), 1);
        EXPECT_EQ(inner.Count("a"), 0);
    }
    Log::Warning("c");
    // Three entries: "a", "b" and "c". The outer capture also gets "b", logged while the inner one
    // was open.
    EXPECT_EQ(outer.Entries().size(), 3u);
    EXPECT_TRUE(outer.Contains("c", LogLevel::Warning));
    EXPECT_FALSE(outer.Contains("c", LogLevel::Error));
}

TEST(Resources, RefusesPathsLeavingTheAssetsFolder) {
    for (const char* bad : {"../secret", "/etc/passwd", "a/../../b", ""}) {
        EXPECT_FALSE(Resources::IsSafeRelative(bad)) << bad;
    }
    EXPECT_TRUE(Resources::IsSafeRelative("CSVRoot/CSVRoot"));
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("../CMakeLists.txt"));
    EXPECT_TRUE(log.Contains("refused"));
}
