/*
 * Converts text into positioned glyph quads in three passes over index-aligned arrays. Parse
 * yields styled characters and a measurement for each, Break groups their indices into line spans,
 * and Place sizes, cuts and aligns those lines before emitting quads. Break and Place index the
 * measurements directly, so they need a Parsed made with a font. Glyphs are rasterised at whole
 * pixel sizes, while the layout arithmetic is in local units.
 */
#include "engine/ui/TextLayoutSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace engine::text_layout {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks a line must not start with (closing punctuation) or end with (opening).
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kMarks[] = U"，。、！？；：）」』》〉】〕…—～%,.!?;:)]}·ー々";
    // The end is moved back by one to leave out the literal's terminating zero, which would
    // otherwise count as a mark.
    return std::find(std::begin(kMarks), std::end(kMarks) - 1, c) != std::end(kMarks) - 1;
}
bool NoBreakAfter(char32_t c) {
    static constexpr char32_t kMarks[] = U"（「『《〈【〔([{“‘";
    return std::find(std::begin(kMarks), std::end(kMarks) - 1, c) != std::end(kMarks) - 1;
}

// Needs i >= 1. Spaces are tested first, so a run of them stays at the end of its line and the
// break falls before the next visible character. Two neighbouring Latin letters give no break,
// which keeps words whole.
bool CanBreakBefore(const std::vector<RichChar>& chars, std::size_t i) {
    const char32_t prev = chars[i - 1].codepoint, cur = chars[i].codepoint;
    if (IsSpace(prev)) return !IsSpace(cur);
    if (IsSpace(cur)) return false;
    if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
    return IsCjk(cur) || IsCjk(prev);
}

}  // namespace

// Size 36 at scale 1.5 gives 54 pixels. The lower bound of 1 keeps the division by this value in
// Parse and Place valid.
int RasterSize(float size, float scale) {
    return std::clamp(static_cast<int>(std::lround(size * scale)), 1, Font::kMaxPixelSize);
}

Parsed Parse(std::string_view text, const RichStyle& base, bool richText, Font* f, float scale) {
    Parsed p;
    p.base = base;
    p.chars = ParseRichText(text, base, richText);
    if (!f) return p;
    const std::vector<RichChar>& chars = p.chars;
    std::vector<Measured>& m = p.measured;
    m.resize(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const RichChar& c = chars[i];
        const float size = c.style.size > 0 ? c.style.size : base.size;
        const int raster = RasterSize(size, scale);
        Measured& mi = m[i];
        // Undoes the rounding and clamping of the raster size: 25 units at scale 1.5 is 37.5
        // pixels, rastered at 38, so k is 25 / 38 and the text still measures 25 units.
        mi.k = size / static_cast<float>(raster);
        const Font::Metrics fm = f->GetMetrics(raster, c.style.bold);
        mi.ascent = fm.ascent * mi.k;
        mi.lineHeight = fm.lineHeight * mi.k;
        // Metrics are filled in before this test, so a control character has no width or glyph but
        // still counts towards its line's height.
        if (c.codepoint == U'\n' || (c.codepoint < 0x20 && c.codepoint != U'\t')) continue;
        if (c.codepoint == U'\t') {
            mi.advance = f->GetGlyph(U' ', raster, c.style.bold).advance * mi.k * 4;
            continue;
        }
        // The font owns the glyph. Its address must stay valid while later characters are fetched
        // and until Place has read it.
        mi.glyph = &f->GetGlyph(c.codepoint, raster, c.style.bold);
        mi.advance = mi.glyph->advance * mi.k;
    }
    return p;
}

// Greedy filling: x is the width so far and lastBreak the latest permitted break on the current
// line. Empty text, or text after a final "\n", still yields an empty span, so there is at least
// one line.
std::vector<LineSpan> Break(const Parsed& text, float maxWidth) {
    const std::vector<RichChar>& chars = text.chars;
    const std::vector<Measured>& m = text.measured;
    std::vector<LineSpan> spans;
    const bool wrapping = maxWidth > 0;
    std::size_t lineStart = 0, lastBreak = 0;
    float x = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codepoint;
        if (c == U'\n') {
            spans.push_back({lineStart, i});
            lineStart = i + 1;
            lastBreak = lineStart;
            x = 0;
            continue;
        }
        if (i > lineStart && CanBreakBefore(chars, i)) lastBreak = i;
        // With 10-unit characters and a width of 50, "aaa bbb" passes the limit at index 5 and
        // breaks at 4. Spaces may hang over the edge, and the first character of a line is always
        // accepted, so a very narrow width still makes progress. The small tolerance absorbs float
        // summing error.
        if (wrapping && i > lineStart && !IsSpace(c) && x + m[i].advance > maxWidth + 1e-3f) {
            const std::size_t at = lastBreak > lineStart ? lastBreak : i;
            spans.push_back({lineStart, at});
            lineStart = at;
            lastBreak = at;
            x = 0;
            // Characters between the break and i move to the new line, so their widths are summed
            // again.
            for (std::size_t k = lineStart; k < i; ++k) x += m[k].advance;
        }
        x += m[i].advance;
    }
    spans.push_back({lineStart, chars.size()});
    return spans;
}

void Place(const Parsed& text, const std::vector<LineSpan>& spans, Font& f, float scale, const Placement& how,
           TextLayout& out) {
    const std::vector<RichChar>& chars = text.chars;
    const std::vector<Measured>& m = text.measured;
    const RichStyle& base = text.base;
    const Rect& rect = how.rect;
    // Line sizes; a line without characters takes the text's own size.
    const int baseRaster = RasterSize(base.size, scale);
    const float baseK = base.size / static_cast<float>(baseRaster);
    const Font::Metrics baseMetrics = f.GetMetrics(baseRaster, base.bold);
    std::vector<TextLayout::Line> lines;
    for (const LineSpan& s : spans) {
        TextLayout::Line line;
        line.firstChar = static_cast<int>(s.start);
        line.charCount = static_cast<int>(s.end - s.start);
        float ascent = 0, height = 0, width = 0, trailing = 0;
        for (std::size_t i = s.start; i < s.end; ++i) {
            ascent = std::max(ascent, m[i].ascent);
            height = std::max(height, m[i].lineHeight);
            width += m[i].advance;
            // Reset by each visible character, so it ends up holding just the spaces at the line's
            // end, which would otherwise shift centred and right-aligned text.
            trailing = IsSpace(chars[i].codepoint) ? trailing + m[i].advance : 0;
        }
        if (s.end == s.start) {
            ascent = baseMetrics.ascent * baseK;
            height = baseMetrics.lineHeight * baseK;
        }
        line.width = width - trailing;
        line.height = height;
        line.baseline = ascent;  // below the line's top, for now
        lines.push_back(line);
    }
    // Baseline to baseline is the line's height times the spacing; the last line ends at its height.
    float top = 0;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float bottom = top + lines[i].height;
        // With height 40 and spacing 1.2, line bottoms are at 40, 88 and 136; a rectangle 100 high
        // shows two lines and the text height is 88. The first line that fails ends the loop, so
        // later, smaller lines are cut too.
        if (how.truncate && bottom > rect.height + 0.5f) break;
        lines[i].baseline = -(top + lines[i].baseline);
        top += lines[i].height * how.lineSpacing;
        out.height = bottom;
        ++shown;
    }
    out.linesCut = static_cast<int>(lines.size() - shown);
    lines.resize(shown);

    // Relies on the order of TextAnchor, three per row: LowerCenter is 7, giving h = 1 and v = 2.
    const int h = static_cast<int>(how.alignment) % 3, v = static_cast<int>(how.alignment) / 3;
    const float yTop = v == 0 ? rect.yMax() : v == 1 ? rect.center().y + out.height / 2 : rect.yMin() + out.height;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        TextLayout::Line& line = lines[li];
        line.x = h == 0 ? rect.xMin() : h == 1 ? rect.center().x - line.width / 2 : rect.xMax() - line.width;
        line.baseline += yTop;
        out.width = std::max(out.width, line.width);
        float pen = line.x;
        for (int i = line.firstChar; i < line.firstChar + line.charCount; ++i) {
            const Measured& mi = m[static_cast<std::size_t>(i)];
            const RichChar& c = chars[static_cast<std::size_t>(i)];
            // Characters without a drawable glyph emit no quad but still move the pen.
            if (mi.glyph && mi.glyph->page >= 0) {
                TextLayout::Glyph g;
                const Rect q = mi.glyph->quad;
                g.quad = {pen + q.x * mi.k, line.baseline + q.y * mi.k, q.width * mi.k, q.height * mi.k};
                g.uv = mi.glyph->uv;
                g.page = mi.glyph->page;
                g.color = c.style.color;
                g.hasColor = c.style.hasColor;
                g.italic = c.style.italic;
                g.baseline = line.baseline;
                g.charIndex = i;
                g.line = static_cast<int>(li);
                out.glyphs.push_back(g);
            }
            pen += mi.advance;
        }
        // Overwritten per line, so it ends on the last line shown. The pen has passed trailing
        // spaces, which line.width leaves out.
        out.caret = {pen, line.baseline};
        out.caretHeight = line.height;
    }
    out.lines = std::move(lines);
}

}  // namespace engine::text_layout
