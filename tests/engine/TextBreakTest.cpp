// Line breaking on its own, with every character one unit wide: where a line may end, and where
// it must not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayoutSteps.h"

namespace {

using namespace engine;
using namespace engine::text_layout;

// Builds the parsed text by hand, without a font. Each character adds one entry to chars and one
// to measured, so the indices of both match those of the string. A line break has no width.
Parsed Unit(const std::u32string& s) {
    Parsed p;
    for (char32_t c : s) {
        p.chars.push_back({c, {}});
        p.measured.push_back({nullptr, 1, c == U'\n' ? 0.f : 1.f, 0, 0});
    }
    return p;
}

// Spans are half open, from start up to but not including end, so they cut straight into the
// source string.
std::vector<std::u32string> Lines(const std::u32string& s, float width) {
    const Parsed p = Unit(s);
    std::vector<std::u32string> out;
    for (const LineSpan& span : Break(p, width)) out.push_back(s.substr(span.start, span.end - span.start));
    return out;
}

struct BreakCase {
    const char* what;
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
};

TEST(TextBreak, LinesEndWhereTheyMay) {
    // In the closing mark case two characters would fit, but the mark would then open the next
    // line, so the character before it moves down too.
    const BreakCase cases[] = {
        {"no width: only at line breaks", U"ab cd\nef", 0, {U"ab cd", U"ef"}},
        {"between words, the space kept on the first line", U"ab cd", 3, {U"ab ", U"cd"}},
        {"spaces may run past the edge", U"ab   cd", 2, {U"ab   ", U"cd"}},
        {"a word wider than the line is cut", U"abcdef", 4, {U"abcd", U"ef"}},
        {"between CJK characters", U"一二三四", 2, {U"一二", U"三四"}},
        {"never before a closing mark", U"一二。", 2, {U"一", U"二。"}},
        {"never after an opening mark", U"一「二", 2, {U"一", U"「二"}},
        {"an empty line stays a line", U"a\n\nb", 5, {U"a", U"", U"b"}},
        {"the empty text is one empty line", U"", 5, {U""}},
    };
    for (const BreakCase& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.what;
}

}  // namespace
