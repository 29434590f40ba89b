#pragma once
// The three steps of laying out a Text: parse (rich-text tags to styled characters, each
// measured in the font), break (characters into lines) and place (line sizes, cut-off lines,
// alignment in the rectangle, one quad per glyph).
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {

struct TextLayout;
enum class TextAnchor;

namespace text_layout {

// A character with its glyph and sizes in the text's local units.
struct Measured {
    const Font::Glyph* glyph = nullptr;  // none for line breaks, tabs and control characters
    float k = 1;                         // local units per glyph pixel
    float advance = 0;
    float ascent = 0, lineHeight = 0;
};

struct Parsed {
    RichStyle base;
    std::vector<RichChar> chars;
    std::vector<Measured> measured;  // one per character; empty without a font
};

// [start, end) of characters on one line, line breaks excluded.
struct LineSpan {
    std::size_t start, end;
};

struct Placement {
    Rect rect;
    bool truncate = false;  // drop the lines that do not fit the rectangle's height
    float lineSpacing = 1;
    TextAnchor alignment;
};

// The glyph raster size for a character size drawn at `scale` pixels per unit.
int RasterSize(float size, float scale);

Parsed Parse(std::string_view text, const RichStyle& base, bool richText, Font* font, float scale);
// Lines end at "\n" and, when maxWidth > 0, before the character that would pass it, at the
// last place a line may break (between words, between CJK characters, never before a closing
// or after an opening mark), or within a word that alone is too wide.
std::vector<LineSpan> Break(const Parsed& text, float maxWidth);
void Place(const Parsed& text, const std::vector<LineSpan>& spans, Font& font, float scale, const Placement& how,
           TextLayout& out);

}  // namespace text_layout
}  // namespace engine
