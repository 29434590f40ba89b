#pragma once
// A TrueType font for UI text (SDL2_ttf), loaded by resource path ("fonts/wqy-microhei", with
// ".ttc" or ".ttf"). Glyphs are rasterised once per pixel size and style, white, into shared
// atlas pages that texts draw from with vertex colours; nothing is rasterised again while the
// font lives.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

struct _TTF_Font;

namespace engine {

class Texture;

class Font {
public:
    static constexpr const char* kDefaultPath = "fonts/wqy-microhei";
    // Loaded once per path; nullptr and a log line when the file is missing or unreadable.
    static std::shared_ptr<Font> Load(std::string_view path);
    // The bundled CJK-capable font (mixed Chinese and Latin text).
    static std::shared_ptr<Font> Default();
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Glyph {
        float advance = 0;        // pixels
        Rect quad{0, 0, 0, 0};    // pixels from the pen on the baseline, y up; empty for blanks
        Rect uv{0, 0, 0, 0};      // on its page (uv.y = top v)
        int page = -1;            // -1: nothing to draw
    };
    struct Metrics {
        float ascent = 0;      // pixels above the baseline
        float descent = 0;     // pixels below (positive)
        float lineHeight = 0;  // baseline to baseline
    };

    const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold);
    Metrics GetMetrics(int pixelSize, bool bold);
    const std::string& path() const { return path_; }
    const Texture* page(int index) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Glyphs rasterised so far (each size and style counts once).
    std::size_t rasterisedGlyphs() const { return rasterised_; }

    // The largest glyph page; the first is kFirstPageSize square.
    static constexpr int kPageSize = 1024;
    static constexpr int kFirstPageSize = 256;
    static constexpr int kMaxPixelSize = 400;

private:
    Font() = default;
    _TTF_Font* Face(int pixelSize, bool bold);
    bool Place(int w, int h, int& x, int& y);

    std::string path_;
    std::string file_;
    // The font file, read once: every face reads its glyphs from memory, not through file seeks.
    std::vector<unsigned char> bytes_;
    std::map<std::pair<int, bool>, _TTF_Font*> faces_;
    std::map<std::pair<int, bool>, Metrics> metrics_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    std::size_t rasterised_ = 0;
    bool faceFailed_ = false;
};

}  // namespace engine
