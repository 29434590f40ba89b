#pragma once
// Rich text of UI texts: <color=red> or <color=#RRGGBB[AA]>, <b>, <i>, <size=N>, each closed by
// its </...> tag, nested in any order that closes inside out. A tag without its partner (an
// unclosed <b>, a stray </color>, a crossed pair) or with a bad value is shown as the text it is.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct RichStyle {
    Color color = Color::White();
    bool hasColor = false;  // a colour tag applies (else the text's own colour)
    bool bold = false;
    bool italic = false;
    float size = 0;  // the text's size
};

struct RichChar {
    char32_t codepoint = 0;
    RichStyle style;
};

// UTF-8 to code points; a bad byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// The characters to draw with their styles. Without richText every byte is text.
std::vector<RichChar> ParseRichText(std::string_view text, const RichStyle& base, bool richText = true);
// The text as shown, tags removed.
std::string StripRichText(std::string_view text);
// "red", "#ff0000", "#ff000080", "#f00": false (and out untouched) when it is none of these.
bool ParseColor(std::string_view value, Color& out);

}  // namespace engine
