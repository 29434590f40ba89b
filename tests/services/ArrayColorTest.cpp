/*
 * Exercises two sets of helpers, one that rearranges vectors and grids and one that converts
 * colours to and from hex text. There is no fixture: each test builds literal inputs and compares
 * whole results. The three fixed turns are pinned by hand-written grids, and the angle test then
 * uses them as its reference. Refused input is checked through engine::LogCapture, created before
 * the call whose message it must catch.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/ArrayTool.h"
#include "services/ColorExtend.h"

using VellUtils::Array2D;
using VellUtils::ArrayTool;
using VellUtils::ColorExtend;

namespace {

using Grid = Array2D<int>;

TEST(ArrayTool, Turns) {
    const Grid square{{1, 2}, {3, 4}};
    // A 90 degree turn is clockwise: the left column read upwards, 3 then 1, becomes the top row.
    EXPECT_EQ(ArrayTool::Turn90d(square), (Grid{{3, 1}, {4, 2}}));
    EXPECT_EQ(ArrayTool::Turn180d(square), (Grid{{4, 3}, {2, 1}}));
    EXPECT_EQ(ArrayTool::Turn270d(square), (Grid{{2, 4}, {1, 3}}));

    // Non-square: rows and columns swap.
    const Grid wide{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(ArrayTool::Turn90d(wide), (Grid{{4, 1}, {5, 2}, {6, 3}}));
    EXPECT_EQ(ArrayTool::Turn270d(wide), (Grid{{3, 6}, {2, 5}, {1, 4}}));
    EXPECT_EQ(ArrayTool::Turn180d(wide), (Grid{{6, 5, 4}, {3, 2, 1}}));
    EXPECT_EQ(ArrayTool::Turn90d(ArrayTool::Turn270d(wide)), wide);
    EXPECT_EQ(ArrayTool::Turn90d(Grid{}), Grid{});
}

TEST(ArrayTool, Rotate2DByAngle) {
    const Grid wide{{1, 2, 3}, {4, 5, 6}};
    // Angles wrap at 360: 450 - 360 = 90 and -90 + 360 = 270. The negative rows matter because C++
    // % keeps the sign, so -90 % 360 is still -90.
    const std::vector<std::pair<int, Grid>> cases = {
        {0, wide},
        {360, wide},
        {90, ArrayTool::Turn90d(wide)},
        {450, ArrayTool::Turn90d(wide)},
        {180, ArrayTool::Turn180d(wide)},
        {-180, ArrayTool::Turn180d(wide)},
        {270, ArrayTool::Turn270d(wide)},
        {-90, ArrayTool::Turn270d(wide)},
        {-270, ArrayTool::Turn90d(wide)},
    };
    for (const auto& [deg, expected] : cases) EXPECT_EQ(ArrayTool::Rotate2D(wide, deg), expected) << deg;

    engine::LogCapture log;
    EXPECT_EQ(ArrayTool::Rotate2D(wide, 45), wide);
    EXPECT_EQ(log.Count("Invalid input; degrees must be a multiple of 90", engine::LogLevel::Error), 1);
}

TEST(ArrayTool, UnequalRowsAreRefused) {
    const Grid jagged{{1, 2}, {3}};
    engine::LogCapture log;
    EXPECT_EQ(ArrayTool::Rotate2D(jagged, 90), jagged);
    EXPECT_TRUE(log.Contains("equal lengths", engine::LogLevel::Error));
}

TEST(ArrayTool, InPlaceAndPieces) {
    Grid g{{1, 2}, {3, 4}, {5, 6}};
    ArrayTool::Flip2D(g);
    EXPECT_EQ(g, (Grid{{5, 6}, {3, 4}, {1, 2}}));
    ArrayTool::Mirror2D(g);
    EXPECT_EQ(g, (Grid{{6, 5}, {4, 3}, {2, 1}}));

    std::vector<int> v{1, 2, 3};
    ArrayTool::Exchange(v, 0, 2);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));

    EXPECT_EQ(ArrayTool::DivideArray(std::vector<int>{1, 2, 3, 4, 5, 6, 7}, 3), (Grid{{1, 2, 3}, {4, 5, 6}, {7}}));
    EXPECT_EQ(ArrayTool::DivideArray(std::vector<int>{1, 2}), (Grid{{1, 2}}));
    EXPECT_EQ(ArrayTool::DivideArray(std::vector<int>{}), Grid{});
    engine::LogCapture log;
    // A count of zero gives no group size, so the whole input comes back as a single group.
    EXPECT_EQ(ArrayTool::DivideArray(std::vector<int>{1, 2}, 0), (Grid{{1, 2}}));
    EXPECT_TRUE(log.Contains("divideCount must be positive"));

    EXPECT_EQ(ArrayTool::ToText2D(Grid{{1, 2}, {3, 4}}), "__________________\n1,2\n3,4\n");
}

TEST(ColorExtend, ToHex) {
    struct Case {
        engine::Color c;
        const char* hex;
    };
    // Channels are held to 0..1, scaled by 255 and rounded: 0.25 gives 63.75, so 64 or hex 40, and
    // 0.1 gives 25.5, so 26 or 1A.
    for (const Case& c : std::vector<Case>{{engine::Color::White(), "FFFFFFFF"},
                                           {engine::Color::Clear(), "00000000"},
                                           {{1, 0, 0, 1}, "FF0000FF"},
                                           {{0.5f, 0.25f, 0.1f, 1}, "80401AFF"},
                                           {{2.f, -1.f, 0, 1}, "FF0000FF"}})
        EXPECT_EQ(ColorExtend::ToHex(c.c), c.hex);
}

TEST(ColorExtend, FromHex) {
    const engine::Color any{0.3f, 0.3f, 0.3f, 0.3f};
    EXPECT_EQ(ColorExtend::FromHex(any, "FF0000"), engine::Color::Red());
    EXPECT_EQ(ColorExtend::FromHex(any, "00ff0080"), engine::Color(0, 1, 0, 128 / 255.f));
    EXPECT_EQ(ColorExtend::FromHex(any, ""), engine::Color::White());
    EXPECT_EQ(ColorExtend::FromHex(any, "0000FF00AB"), engine::Color(0, 0, 1, 0));  // past 8 ignored
    // Each byte n becomes n / 255 and must round back to n, so the text survives the round trip
    // unchanged.
    for (const char* h : {"12345678", "ABCDEF01", "00000000"})
        EXPECT_EQ(ColorExtend::ToHex(ColorExtend::FromHex(any, h)), h);
    engine::LogCapture log;
    // One non-hex character rejects the whole string, and the colour passed in is the fallback.
    EXPECT_EQ(ColorExtend::FromHex(any, "#FF0000"), any);
    EXPECT_TRUE(log.Contains("is not a hex colour", engine::LogLevel::Error));
}

}  // namespace
