/*
 * Checks the text that StringTool and StringExtentions produce against exact expected strings. The
 * larger tests are tables: a row holds the arguments and the wanted text, one loop calls the
 * function under test, and the failing row's input is streamed into the message. The rows sit
 * mostly on the edges, such as rounding ties, unit thresholds, negative and non-finite numbers,
 * and empty text. The calls are static and the tests share no state, so rows and tests can be
 * added or reordered freely.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"
#include "services/StringExtentions.h"
#include "services/StringTool.h"

using VellUtils::StringExtentions;
using VellUtils::StringTool;
using VT = StringTool::VALUE_TYPE;

namespace {

// The full form prints unpadded hours, while the short form folds hours into minutes: 3725 s is 1
// h 2 min 5 s, so "1:02:05" or "62:05". Fractions of a second are cut, not rounded (59.99 gives
// "00:59"), and negative or NaN times read as zero.
TEST(StringTool, ParseTimer) {
    struct Case {
        double t;
        bool full;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{3725, true, "1:02:05"},
                                           {3725, false, "62:05"},
                                           {65, false, "01:05"},
                                           {65, true, "0:01:05"},
                                           {0, false, "00:00"},
                                           {59.99, false, "00:59"},
                                           {600, false, "10:00"},
                                           {36000, true, "10:00:00"},
                                           {-5, false, "00:00"},
                                           {NAN, true, "0:00:00"}})
        EXPECT_EQ(StringTool::ParseTimer(c.t, c.full), c.expected) << c.t << (c.full ? " full" : " short");
}

// These are not the English ordinal rules: 22 takes "th", and ranks of zero or below take "st"
// like 1.
TEST(StringTool, RankSuffix) {
    const std::vector<std::pair<int, const char*>> cases = {
        {-3, "st"}, {0, "st"}, {1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {22, "th"}};
    for (auto [rank, s] : cases) EXPECT_EQ(StringTool::GetRankStringSuffix(rank), s) << rank;
}

TEST(StringTool, FormatKMBT) {
    struct Case {
        double v;
        const char* format;
        bool symbol;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {1234, "F2", false, "1234"},
             {9998, "F2", false, "9998"},
             {9999, "F2", false, "10.00K"},
             {12345, "F1", false, "12.3K"},
             {2500000, "F2", false, "2.50M"},
             {-2500000, "F2", false, "-2.50M"},
             {3.2e9, "F2", false, "3.20B"},
             {4e12, "F0", false, "4T"},
             {2e15, "F2", false, "2.0E15"},
             {1.25e16, "F2", false, "1.3E16"},  // exact tie rounded away from zero
             {1e100, "F2", false, "1.0E100"},
             {DBL_MAX, "F2", false, "MAX"},
             {-INFINITY, "F2", false, "MAX"},
             {2.5, "F2", false, "2"},
             {3.5, "F2", false, "4"},
             {-0.4, "F2", false, "0"},
             {5, "F2", true, "+5"},
             {0, "F2", true, "0"},
             {-5, "F2", true, "-5"},
             {2500000, "F2", true, "+2.50M"},
         })
        EXPECT_EQ(StringTool::FormatKMBT(c.v, c.format, c.symbol), c.expected) << c.v << " " << c.format;
}

// Rounding depends on the type: INTEGER sends ties to the even neighbour (2.5 gives "2"), while
// the FIXED types and THOUSAND_SEPARATOR send them away from zero (0.5 gives "1"). KMBT_FIXED2
// goes through a float, whose spacing near 5e12 is 524288, hence -4999999913984; 1e39 exceeds the
// float range and gives "MAX". Unlike FormatKMBT, the symbol flag puts a plus on zero.
TEST(StringTool, FormatByType) {
    struct Case {
        double v;
        VT type;
        bool symbol;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {2.5, VT::INTEGER, false, "2"},
             {-3.5, VT::INTEGER, false, "-4"},
             {1.005, VT::FIXED_2, false, "1.00"},  // 1.00499999... in binary
             {0.125, VT::FIXED_2, false, "0.13"},  // exact half: away from zero
             {-0.125, VT::FIXED_2, false, "-0.13"},
             {2.25, VT::FIXED_1, false, "2.3"},
             {-0.001, VT::FIXED_2, false, "0.00"},
             {3725, VT::TIMER, false, "62:05"},
             {3725, VT::TIMER_FULL, false, "1:02:05"},
             {0.125, VT::PERCENTAGE, false, "12%"},
             {0.135, VT::PERCENTAGE, false, "14%"},
             {2500000, VT::KMBT_FIXED2, false, "2.50M"},
             {-2500000, VT::KMBT_FIXED2, false, "-2500000"},  // by the value itself, not its size
             {-5e12, VT::KMBT_FIXED2, false, "-4999999913984"},  // rounded as a float, never saturated
             {1e39, VT::KMBT_FIXED2, false, "MAX"},
             {1234567.5, VT::THOUSAND_SEPARATOR, false, "1,234,568"},
             {-1234, VT::THOUSAND_SEPARATOR, false, "-1,234"},
             {999, VT::THOUSAND_SEPARATOR, false, "999"},
             {0.5, VT::THOUSAND_SEPARATOR, false, "1"},
             {7, VT::CUSTOMER, false, ""},
             {7, VT::CUSTOMER, true, ""},
             {0, VT::INTEGER, true, "+0"},
             {-1, VT::INTEGER, true, "-1"},
             {12, VT::FIXED_1, true, "+12.0"},
         })
        EXPECT_EQ(StringTool::Format(c.v, c.type, c.symbol), c.expected)
            << c.v << " type " << static_cast<int>(c.type);
    // A number outside the enum yields empty text, just as CUSTOMER does.
    EXPECT_EQ(StringTool::Format(1, static_cast<VT>(42)), "");
}

// Exponents carry a sign and at least three digits, and the case of the format letter is kept. F0
// rounds 2.5 up to "3", where the INTEGER type gives "2".
TEST(StringTool, NumberFormats) {
    EXPECT_EQ(StringTool::FormatNumber(1234.5, "E1"), "1.2E+003");
    EXPECT_EQ(StringTool::FormatNumber(-1.5e-7, "e2"), "-1.50e-007");
    EXPECT_EQ(StringTool::FormatNumber(1234567.891, "N2"), "1,234,567.89");
    EXPECT_EQ(StringTool::FormatNumber(2.5, "F0"), "3");
    // Opened before the bad format is used, so that the error line falls inside the capture; the
    // text itself falls back to two decimals.
    engine::LogCapture log;
    EXPECT_EQ(StringTool::FormatNumber(1.5, "X9"), "1.50");
    EXPECT_TRUE(log.Contains("unknown number format", engine::LogLevel::Error));
}

// Everything after the first character is lowered, even when that first character is not a letter.
TEST(StringExtentions, FirstCharUpper) {
    EXPECT_EQ(StringExtentions::ToFirstCharUpper("idLE"), "Idle");
    EXPECT_EQ(StringExtentions::ToFirstCharUpper(""), "");
    EXPECT_EQ(StringExtentions::ToFirstCharUpper("x"), "X");
    EXPECT_EQ(StringExtentions::ToFirstCharUpper("9Lives"), "9lives");
}

// Empty input gives no rows, yet a trailing row separator adds a last row holding one empty
// string. Empty fields between separators are kept.
TEST(StringExtentions, Split2DArray) {
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(StringExtentions::Split2DArray("1,2;3,4"), (Rows{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(StringExtentions::Split2DArray(""), Rows{});
    EXPECT_EQ(StringExtentions::Split2DArray("1,,2;"), (Rows{{"1", "", "2"}, {""}}));
    EXPECT_EQ(StringExtentions::Split2DArray("a|b#c", '|', '#'), (Rows{{"a", "b"}, {"c"}}));
    // SplitTwice takes the row separator first, the reverse of Split2DArray, so swapping the two
    // functions means swapping the arguments.
    EXPECT_EQ(StringExtentions::SplitTwice("a|b#c", '#', '|'), (Rows{{"a", "b"}, {"c"}}));
}

}  // namespace
