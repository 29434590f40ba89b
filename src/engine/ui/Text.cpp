#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks a line must not start with (closing punctuation) or end with (opening).
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kMarks[] = U"，。、！？；：）」』》〉】〕…—～%,.!?;:)]}·ー々";
    return std::find(std::begin(kMarks), std::end(kMarks) - 1, c) != std::end(kMarks) - 1;
}
bool NoBreakAfter(char32_t c) {
    static constexpr char32_t kMarks[] = U"（「『《〈【〔([{“‘";
    return std::find(std::begin(kMarks), std::end(kMarks) - 1, c) != std::end(kMarks) - 1;
}

bool CanBreakBefore(const std::vector<RichChar>& chars, std::size_t i) {
    const char32_t prev = chars[i - 1].codepoint, cur = chars[i].codepoint;
    if (IsSpace(prev)) return !IsSpace(cur);
    if (IsSpace(cur)) return false;
    if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
    return IsCjk(cur) || IsCjk(prev);
}

}  // namespace

Font* Text::ResolveFont() {
    if (font) return font.get();
    if (!resolved_) resolved_ = Font::Default();
    return resolved_.get();
}

float Text::PixelScale() const {
    const Canvas* c = drawingCanvas();
    const float s = c ? c->scaleFactor() : 1.f;
    return s > 0 && std::isfinite(s) ? s : 1.f;
}

const TextLayout& Text::layout() {
    const RectTransform* rt = rectTransform();
    Key k{text_,
          ResolveFont(),
          fontSize,
          fontStyle,
          alignment,
          lineSpacing,
          supportRichText,
          horizontalOverflow,
          verticalOverflow,
          rt ? rt->rect() : Rect{},
          PixelScale()};
    if (!hasLayout_ || !(k == key_)) {
        key_ = std::move(k);
        hasLayout_ = true;
        Layout(layout_, key_.rect, horizontalOverflow == HorizontalWrapMode::Wrap,
               verticalOverflow == VerticalWrapMode::Truncate, key_.scale);
    }
    return layout_;
}

float Text::preferredWidth() {
    TextLayout l;
    const RectTransform* rt = rectTransform();
    Layout(l, rt ? rt->rect() : Rect{}, false, false, PixelScale());
    return l.width;
}

float Text::preferredHeight() {
    TextLayout l;
    const RectTransform* rt = rectTransform();
    Layout(l, rt ? rt->rect() : Rect{}, horizontalOverflow == HorizontalWrapMode::Wrap, false, PixelScale());
    return l.height;
}

void Text::Layout(TextLayout& out, const Rect& rect, bool wrap, bool truncate, float scale) {
    out = {};
    Font* f = ResolveFont();
    RichStyle base;
    base.size = static_cast<float>(std::max(fontSize, 1));
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    const std::vector<RichChar> chars = ParseRichText(text_, base, supportRichText);
    out.characters.reserve(chars.size());
    for (const RichChar& c : chars) out.characters.push_back(c.codepoint);
    if (!f) return;

    const auto rasterOf = [&](float size) {
        return std::clamp(static_cast<int>(std::lround(size * scale)), 1, Font::kMaxPixelSize);
    };
    // Per character: its glyph, advance and line metrics in local units.
    struct Measured {
        const Font::Glyph* glyph = nullptr;
        float k = 1;  // local units per glyph pixel
        float advance = 0;
        float ascent = 0, lineHeight = 0;
    };
    std::vector<Measured> m(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const RichChar& c = chars[i];
        const float size = c.style.size > 0 ? c.style.size : base.size;
        const int raster = rasterOf(size);
        Measured& mi = m[i];
        mi.k = size / static_cast<float>(raster);
        const Font::Metrics fm = f->GetMetrics(raster, c.style.bold);
        mi.ascent = fm.ascent * mi.k;
        mi.lineHeight = fm.lineHeight * mi.k;
        if (c.codepoint == U'\n' || (c.codepoint < 0x20 && c.codepoint != U'\t')) continue;
        if (c.codepoint == U'\t') {
            mi.advance = f->GetGlyph(U' ', raster, c.style.bold).advance * mi.k * 4;
            continue;
        }
        mi.glyph = &f->GetGlyph(c.codepoint, raster, c.style.bold);
        mi.advance = mi.glyph->advance * mi.k;
    }

    // Break into lines: [start, end) of characters, line breaks excluded.
    struct Span {
        std::size_t start, end;
    };
    std::vector<Span> spans;
    const float maxWidth = rect.width;
    const bool wrapping = wrap && maxWidth > 0;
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
        if (wrapping && i > lineStart && !IsSpace(c) && x + m[i].advance > maxWidth + 1e-3f) {
            const std::size_t at = lastBreak > lineStart ? lastBreak : i;
            spans.push_back({lineStart, at});
            lineStart = at;
            lastBreak = at;
            x = 0;
            for (std::size_t k = lineStart; k < i; ++k) x += m[k].advance;
        }
        x += m[i].advance;
    }
    spans.push_back({lineStart, chars.size()});

    // Line sizes; a line without characters takes the text's own size.
    const int baseRaster = rasterOf(base.size);
    const float baseK = base.size / static_cast<float>(baseRaster);
    const Font::Metrics baseMetrics = f->GetMetrics(baseRaster, base.bold);
    std::vector<TextLayout::Line> lines;
    for (const Span& s : spans) {
        TextLayout::Line line;
        line.firstChar = static_cast<int>(s.start);
        line.charCount = static_cast<int>(s.end - s.start);
        float ascent = 0, height = 0, width = 0, trailing = 0;
        for (std::size_t i = s.start; i < s.end; ++i) {
            ascent = std::max(ascent, m[i].ascent);
            height = std::max(height, m[i].lineHeight);
            width += m[i].advance;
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
        if (truncate && bottom > rect.height + 0.5f) break;
        lines[i].baseline = -(top + lines[i].baseline);
        top += lines[i].height * lineSpacing;
        out.height = bottom;
        ++shown;
    }
    out.linesCut = static_cast<int>(lines.size() - shown);
    lines.resize(shown);

    const int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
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
        out.caret = {pen, line.baseline};
        out.caretHeight = line.height;
    }
    out.lines = std::move(lines);
}

void Text::OnPopulateMesh(UIMesh& mesh) {
    const TextLayout& l = layout();
    if (l.glyphs.empty()) return;
    Font* f = ResolveFont();
    if (!f) return;
    // Each shown character's place in its source line (the text split at its line breaks).
    thread_local std::vector<std::pair<int, int>> place;  // line, index in line
    thread_local std::vector<int> lineLength;
    place.assign(l.characters.size(), {0, 0});
    lineLength.clear();
    int line = 0, index = 0;
    for (std::size_t i = 0; i < l.characters.size(); ++i) {
        if (l.characters[i] == U'\n') {
            lineLength.push_back(index);
            ++line;
            index = 0;
            place[i] = {line, 0};
            continue;
        }
        place[i] = {line, index++};
    }
    lineLength.push_back(index);

    const Color own = color();
    constexpr float kItalicSlant = 0.21f;
    for (const TextLayout::Glyph& g : l.glyphs) {
        const Color c = g.hasColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * own.a} : own;
        const Rect& q = g.quad;
        float slantBottom = 0, slantTop = 0;
        if (g.italic) {
            slantBottom = (q.yMin() - g.baseline) * kItalicSlant;
            slantTop = (q.yMax() - g.baseline) * kItalicSlant;
        }
        const UIVertex v[4] = {{{q.xMin() + slantBottom, q.yMin()}, c, {g.uv.xMin(), g.uv.yMax()}},
                               {{q.xMin() + slantTop, q.yMax()}, c, {g.uv.xMin(), g.uv.yMin()}},
                               {{q.xMax() + slantTop, q.yMax()}, c, {g.uv.xMax(), g.uv.yMin()}},
                               {{q.xMax() + slantBottom, q.yMin()}, c, {g.uv.xMax(), g.uv.yMax()}}};
        mesh.UseTexture(f->page(g.page));
        const int first = mesh.AddQuad(v);
        const auto [srcLine, inLine] = place[static_cast<std::size_t>(g.charIndex)];
        mesh.quads.push_back({first, g.charIndex, srcLine, inLine, lineLength[static_cast<std::size_t>(srcLine)]});
    }
}

}  // namespace engine
