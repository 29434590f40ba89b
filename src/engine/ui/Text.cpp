/*
 * Turns a styled string into glyph quads. OnPopulateMesh asks layout() for the cached result,
 * which reruns Layout when the key of its inputs differs, and Layout drives the parse, break and
 * place steps. The preferred sizes run the same steps into a throwaway result, so they leave the
 * cache alone. The text's own colour is not in the key, because it is applied while the mesh is
 * built.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayoutSteps.h"

namespace engine {

// The default font is fetched on first need and held in resolved_, which keeps the returned raw
// pointer alive; an assigned font takes precedence.
Font* Text::ResolveFont() {
    if (font) return font.get();
    if (!resolved_) resolved_ = Font::Default();
    return resolved_.get();
}

// A NaN scale would make the layout key unequal to itself and force a new layout on every call, so
// unusable values become 1.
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

// Truncation is off, so lines that layout() would cut still count.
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
    const text_layout::Parsed parsed = text_layout::Parse(text_, base, supportRichText, f, scale);
    out.characters.reserve(parsed.chars.size());
    for (const RichChar& c : parsed.chars) out.characters.push_back(c.codepoint);
    if (!f) return;
    // A width of 0 means no wrapping, so a rectangle of zero width also stays unwrapped.
    const auto spans = text_layout::Break(parsed, wrap ? rect.width : 0.f);
    text_layout::Place(parsed, spans, *f, scale, {rect, truncate, lineSpacing, alignment}, out);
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
    // For "ab", a line break and "cd", the d gets {1, 1} and lineLength ends as {2, 2}; word wrap
    // has no effect here.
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
        // A tag's colour replaces the text's own, but the alphas multiply, so fading the text
        // fades tagged characters too.
        const Color c = g.hasColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * own.a} : own;
        const Rect& q = g.quad;
        float slantBottom = 0, slantTop = 0;
        if (g.italic) {
            // The shear pivots on the baseline: a corner 10 units above it moves 2.1 right, one 5
            // below moves 1.05 left.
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
