#pragma once
// A UI text: UTF-8 with rich-text tags, laid out in its rectangle by one of nine anchors, with
// line breaks at "\n", word wrap (between words, and between CJK characters, never before a
// closing mark such as "，" or "。"), and lines that do not fit cut off (Truncate) or shown
// (Overflow). The layout is kept until the text, its settings, its rectangle or its canvas's
// scale change; glyphs come rasterised at the size they appear on screen from the font's pages.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// The result of laying out a text, in the text's local units.
struct TextLayout {
    struct Glyph {
        Rect quad;
        Rect uv;
        int page = 0;
        Color color;
        bool hasColor = false;
        bool italic = false;
        float baseline = 0;
        int charIndex = 0;  // into the shown characters (tags removed)
        int line = 0;       // display line
    };
    struct Line {
        int firstChar = 0;
        int charCount = 0;
        float x = 0;        // left edge
        float baseline = 0;
        float width = 0;    // without trailing spaces
        float height = 0;
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;      // the lines shown
    std::u32string characters;    // shown characters, tags removed, line breaks kept
    int linesCut = 0;             // lines dropped by Truncate
    float width = 0;              // widest line
    float height = 0;             // of the lines shown
    Vector2 caret{0, 0};          // after the last character (on its baseline)
    float caretHeight = 0;
};

class Text : public Graphic {
public:
    JJ_COPYABLE(Text)
    Text() = default;
    explicit Text(std::string content) : text_(std::move(content)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    // nullptr uses the bundled default font.
    std::shared_ptr<Font> font;
    int fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // The current layout (laid out now if anything changed).
    const TextLayout& layout();
    // Width of the text on one line per line break; height when wrapped in the current width.
    float preferredWidth();
    float preferredHeight();
    // The shown text, tags removed.
    std::string plainText() const { return StripRichText(text_); }

protected:
    void OnPopulateMesh(UIMesh& mesh) override;

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0;
        bool rich = false;
        HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
        VerticalWrapMode vwrap = VerticalWrapMode::Truncate;
        Rect rect;
        float scale = 0;
        bool operator==(const Key&) const = default;
    };
    Font* ResolveFont();
    float PixelScale() const;
    void Layout(TextLayout& out, const Rect& rect, bool wrap, bool truncate, float scale);

    std::string text_;
    std::shared_ptr<Font> resolved_;
    Key key_;
    bool hasLayout_ = false;
    TextLayout layout_;
};

}  // namespace engine
