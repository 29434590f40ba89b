/*
 * Opens font files through SDL_ttf and turns characters into white glyph images packed on atlas
 * pages. Load finds or builds a font and remembers it only through a weak pointer, so its users
 * own it. GetGlyph is the main path: it looks up its key, opens a face for the size and style,
 * renders and trims the character, lets Place choose a spot on the newest page, then copies the
 * pixels and stores quad and uv. Faces, metrics and glyphs are cached per font, failures included,
 * so asking again costs little more than a lookup.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Weak pointers let a font die with its last user while its entry stays behind. Load then finds
// the lock empty, loads again and overwrites the entry.
std::map<std::string, std::weak_ptr<Font>>& Cache() {
    static std::map<std::string, std::weak_ptr<Font>> cache;
    return cache;
}

// Paths that failed: said once, not looked up again every frame (until ClearCache).
std::set<std::string>& Missing() {
    static std::set<std::string> missing;
    return missing;
}

bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<Font> Font::Load(std::string_view path) {
    // The key is the path exactly as the caller wrote it, so two spellings of one file count as
    // two fonts.
    const std::string key(path);
    if (auto it = Cache().find(key); it != Cache().end()) {
        if (auto f = it->second.lock()) return f;
    }
    if (Missing().count(key)) return nullptr;
    const auto file = Resources::Resolve(path, {".ttc", ".ttf", ".otf"});
    if (!file) {
        Log::Error("Font: no font at " + key);
        Missing().insert(key);
        return nullptr;
    }
    // Not recorded in Missing: the path itself resolved, and a later call may find SDL_ttf able to
    // start.
    if (!EnsureTtf()) return nullptr;
    auto font = std::shared_ptr<Font>(new Font());
    font->path_ = key;
    font->file_ = file->string();
    // A trial opening proves the file is a usable font before it is cached; the face stays in
    // faces_ for later use.
    if (!font->Face(32, false)) {  // unreadable: said by Face
        Missing().insert(key);
        return nullptr;
    }
    Cache()[key] = font;
    return font;
}

// Texts hold their font; it goes (with its glyph pages) when the last of them does.
std::shared_ptr<Font> Font::Default() { return Load(kDefaultPath); }

// Fonts still held elsewhere live on, but the next Load of their path builds a second one with its
// own pages. Failed paths get another try.
void Font::ClearCache() {
    Cache().clear();
    Missing().clear();
}

Font::~Font() {
    // Once SDL_ttf has shut down its faces must not be closed any more. Otherwise they close here,
    // while bytes_, which they read from, still exists.
    if (TTF_WasInit() <= 0) return;
    for (auto& [key, face] : faces_) TTF_CloseFont(face);
}

_TTF_Font* Font::Face(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    // One failed opening stops further ones for this font, whatever the size, which keeps the log
    // to one line. Faces opened earlier are still returned above.
    if (faceFailed_) return nullptr;
    // SDL_RWFromConstMem reads this buffer in place, so bytes_ must not change while a face is
    // open. If nothing could be read, or the size does not fit an int, the face is opened by file
    // name instead.
    if (bytes_.empty()) {
        std::ifstream in(file_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Face 0 of a collection is the proportional one.
    SDL_RWops* rw = bytes_.empty() || bytes_.size() > static_cast<std::size_t>(INT32_MAX)
                        ? nullptr
                        : SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 hands rw over to SDL_ttf, which closes it together with the font.
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, 0) : TTF_OpenFontIndex(file_.c_str(), pixelSize, 0);
    if (!f) {
        Log::Error("Font: cannot open " + file_ + ": " + TTF_GetError());
        faceFailed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    faces_[key] = f;
    return f;
}

Font::Metrics Font::GetMetrics(int pixelSize, bool bold) {
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    Metrics m;
    if (TTF_Font* f = Face(pixelSize, bold)) {
        m.ascent = static_cast<float>(TTF_FontAscent(f));
        // SDL_ttf gives the descent as a negative number: -7 becomes 7 here.
        m.descent = static_cast<float>(-TTF_FontDescent(f));
        m.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    } else {
        // Without a face, layout still gets plausible numbers: size 20 gives ascent 16, descent 4
        // and line height 20.
        m = {pixelSize * 0.8f, pixelSize * 0.2f, static_cast<float>(pixelSize)};
    }
    metrics_[key] = m;
    return m;
}

// Accepts Glyph::page as it is: -1 gives nullptr.
const Texture* Font::page(int index) const {
    return index >= 0 && index < pageCount() ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Packs boxes left to right in rows, each row as high as its tallest box, on the last page only.
// Callers may therefore take pages_.back() as the page of the spot just returned.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    const int size = pages_.empty() ? 0 : pages_.back()->width();
    if (pages_.empty() || penX_ + w > size) {
        penY_ += rowHeight_;
        penX_ = 0;
        rowHeight_ = 0;
    }
    // Page sizes run 256, 512, 1024 and then stay at 1024. A glyph 300 px wide with no page yet
    // doubles the first size to 512 at once. Space left on the older page is not used again.
    if (pages_.empty() || penY_ + h > size) {
        // Pages grow with what is shown: a small first page, each next one twice as large up to
        // the largest (a screen of text rarely needs more than the first two).
        int next = std::min(kFirstPageSize << std::min<int>(static_cast<int>(pages_.size()), 8), kPageSize);
        while (next < kPageSize && (w > next || h > next)) next *= 2;
        auto tex = Texture::Create(next, next, path_ + " glyphs " + std::to_string(pages_.size()));
        if (!tex) return false;
        pages_.push_back(std::move(tex));
        penX_ = penY_ = rowHeight_ = 0;
    }
    x = penX_;
    y = penY_;
    penX_ += w;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The fields cannot overlap: a Unicode code point needs 21 of the low 24 bits, a size of at
    // most 400 needs 9 of the next 16, and bold is bit 40.
    const std::uint64_t key = static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(pixelSize) << 24) |
                              (static_cast<std::uint64_t>(bold) << 40);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // Stored before the work starts, so every early return below leaves an entry that is not tried
    // again. References to unordered_map elements survive later insertions, so callers can keep
    // the result while the font lives.
    Glyph& g = glyphs_[key];
    TTF_Font* f = Face(pixelSize, bold);
    if (!f) return g;
    // Characters the font lacks show as its replacement box rather than vanishing.
    const Uint32 c = TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) ? static_cast<Uint32>(cp) : 0xFFFDu;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    // Set before rendering, so a space or a failed rendering still moves the pen.
    g.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    // RGBA32 fixes the byte order, not the word order, so alpha is the fourth byte on any
    // platform; the scan below relies on it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return g;
    // Trim to the inked pixels.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Still -1 when no pixel had ink: the glyph keeps page -1 and takes no atlas space.
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int px = 0, py = 0;
        // One transparent pixel around each glyph keeps filtering from bleeding neighbours in.
        if (Place(w + 2, h + 2, px, py)) {
            Texture& page = *pages_.back();
            SDL_Rect src{x0, y0, w, h};
            SDL_Rect dst{px + 1, py + 1, w, h};
            // Copies the pixels with their alpha as they are; blending would mix them into the
            // transparent page.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, &src, page.surface(), &dst);
            page.MarkDirty();
            // The surface's top row is the ascent line; x 0 is the pen, or the ink's left when it
            // reaches left of the pen.
            const float ascent = static_cast<float>(TTF_FontAscent(f));
            const float left = static_cast<float>(std::min(0, minx) + x0);
            // With ascent 30, first inked row 8 and height 22, top is 22 and the quad's bottom is
            // 0: the glyph stands on the baseline.
            const float top = ascent - static_cast<float>(y0);
            g.quad = {left, top - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)};
            // Taken from this page's own width, because pages differ in size.
            const float k = 1.f / static_cast<float>(page.width());
            g.uv = {dst.x * k, dst.y * k, w * k, h * k};
            g.page = static_cast<int>(pages_.size()) - 1;
            ++rasterised_;
        } else {
            Log::Warning("Font: glyph " + std::to_string(static_cast<unsigned>(cp)) + " at " +
                         std::to_string(pixelSize) + " px does not fit a glyph page");
        }
    }
    SDL_FreeSurface(s);
    return g;
}

}  // namespace engine
