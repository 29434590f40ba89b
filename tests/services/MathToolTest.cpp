/*
 * Checks small numeric helpers at the points where they are easiest to get wrong: range ends,
 * empty ranges, halves, negative input and values beyond 32 bits. The expected values fix a result
 * for each such input, so callers need no guard of their own for these cases. Rounding of halves
 * goes to the even neighbour in the cases tested here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "services/MathTool.h"

using VellUtils::MathTool;

namespace {

TEST(MathTool, Wrap) {
    struct Case {
        int value, min, max, expected;
    };
    // The range includes min and excludes max: 5 in 0..5 gives 0, and -11 gives -11 + 15 = 4. A
    // range with max at or below min gives 0. In the last row the width is 2147483648, more than
    // an int holds, so the arithmetic needs a wider type; INT_MIN plus that width is 0.
    for (const Case& c : std::vector<Case>{{-1, 0, 5, 4},
                                           {7, 0, 5, 2},
                                           {5, 0, 5, 0},
                                           {0, 0, 5, 0},
                                           {-11, 0, 5, 4},
                                           {3, 2, 4, 3},
                                           {1, 2, 4, 3},
                                           {9, 5, 5, 0},
                                           {9, 6, 5, 0},
                                           {INT_MIN, -1, INT_MAX, 0}})
        EXPECT_EQ(MathTool::Wrap(c.value, c.min, c.max), c.expected) << c.value << " in " << c.min << ".." << c.max;
}

TEST(MathTool, NextPowerOfTwo) {
    // Powers of two map to themselves, and zero or negative input gives 1. The result for INT_MAX
    // does not fit in an int, hence the 64-bit expected type.
    const std::vector<std::pair<int, std::int64_t>> cases = {
        {5, 8}, {8, 8}, {1, 1}, {2, 2}, {3, 4}, {0, 1}, {-7, 1}, {1025, 2048}, {INT_MAX, 2147483648LL}};
    for (auto [in, out] : cases) EXPECT_EQ(MathTool::GetNextPowerOfTwo(in), out) << in;
}

TEST(MathTool, MapRoundsHalvesToEven) {
    EXPECT_FLOAT_EQ(MathTool::Map(5.f, 0.f, 10.f, 0.f, 100.f), 50.f);
    EXPECT_FLOAT_EQ(MathTool::Map(15.f, 0.f, 10.f, 0.f, 100.f), 150.f);  // not clamped
    EXPECT_EQ(MathTool::Map(1, 0, 4, 0, 10), 2);   // 2.5 -> 2
    EXPECT_EQ(MathTool::Map(3, 0, 4, 0, 10), 8);   // 7.5 -> 8
    EXPECT_EQ(MathTool::Map(3, 0, 0, 7, 10), 7);   // empty source range
}

TEST(MathTool, LerpTreatsOutOfRangeTAsZero) {
    EXPECT_DOUBLE_EQ(MathTool::Lerp(2, 4, 0.5), 3);
    EXPECT_DOUBLE_EQ(MathTool::Lerp(2, 4, 1), 4);
    // Beyond 1 the result falls back to the start value 2; it is not held at the end value 4.
    EXPECT_DOUBLE_EQ(MathTool::Lerp(2, 4, 1.5), 2);
    EXPECT_DOUBLE_EQ(MathTool::Lerp(2, 4, -0.1), 2);
}

TEST(MathTool, SnapsAndScaler) {
    EXPECT_FLOAT_EQ(MathTool::SnapTo(7.f, 2.f), 8.f);     // 3.5 -> 4
    EXPECT_FLOAT_EQ(MathTool::SnapTo(5.f, 2.f), 4.f);     // 2.5 -> 2
    // The third argument shifts the grid: (6 - 1) / 4 = 1.25 rounds to 1, and 1 * 4 + 1 = 5.
    EXPECT_FLOAT_EQ(MathTool::SnapTo(6.f, 4.f, 1.f), 5.f);
    // A step of zero returns the value unchanged.
    EXPECT_FLOAT_EQ(MathTool::SnapTo(6.3f, 0.f), 6.3f);
    EXPECT_FLOAT_EQ(MathTool::SnapToFloor(7.9f, 2.f), 6.f);
    EXPECT_FLOAT_EQ(MathTool::SnapToCeil(6.1f, 2.f), 8.f);
    // Floor goes down, not towards zero: -0.25 becomes -1 step, which is -2.
    EXPECT_FLOAT_EQ(MathTool::SnapToFloor(-0.5f, 2.f), -2.f);
    EXPECT_FLOAT_EQ(MathTool::MapScaler(2.f), 3.f);
    // Positive input gives 1 + 2 = 3 above, while negative input gives the reciprocal, 1 / (1 + 3)
    // = 0.25.
    EXPECT_FLOAT_EQ(MathTool::MapScaler(-3.f), 0.25f);
    EXPECT_FLOAT_EQ(MathTool::MapScaler(0.f), 1.f);
}

TEST(MathTool, Percent) {
    struct Case {
        float a, b, start, expected;
    };
    for (const Case& c : std::vector<Case>{{5, 10, 0, 0.5f},
                                           {11, 10, 0, 1},
                                           {5, 10, 20, 1},  // b below start
                                           {1, 10, 2, 0},   // a below start
                                           {6, 10, 2, 0.4f},
                                           {0, 0, 0, 1}})  // nothing to reach: done, not 0/0
        EXPECT_FLOAT_EQ(MathTool::Percent(c.a, c.b, c.start), c.expected) << c.a << "/" << c.b << " from " << c.start;
}

TEST(MathTool, Average) {
    EXPECT_FLOAT_EQ(MathTool::Average(std::vector<float>{1, 2, 4}), 7.f / 3);
    // The integer average drops the fraction of 7 / 3.
    EXPECT_EQ(MathTool::Average(std::vector<int>{1, 2, 4}), 2);
    EXPECT_EQ(MathTool::Average(std::vector<int>{}), 0);
    EXPECT_EQ(MathTool::Average(std::vector<float>{}), 0.f);
    // The sum exceeds the int range, so it has to be gathered in a wider type.
    EXPECT_EQ(MathTool::Average(std::vector<int>{INT_MAX, INT_MAX}), INT_MAX);
}

TEST(MathTool, RoundToInt) {
    EXPECT_EQ(MathTool::RoundToInt(2.5), 2);
    EXPECT_EQ(MathTool::RoundToInt(3.5), 4);
    EXPECT_EQ(MathTool::RoundToInt(-2.5), -2);
    // Too large for an int, so the result stops at the limit.
    EXPECT_EQ(MathTool::RoundToInt(1e20), INT_MAX);
    EXPECT_EQ(MathTool::RoundToInt(NAN), 0);
}

}  // namespace
