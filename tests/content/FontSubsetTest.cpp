// The shipped UI font is cut down to the game's characters at build time: every character of
// the shipped tables and of the texts in the sources must still have its glyph.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/Font.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Code points of UTF-8 text (invalid bytes skipped).
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

// Where each character needed was first seen.
using Needed = std::map<char32_t, std::string>;

void Add(Needed& needed, const std::string& text, const std::string& where) {
    for (char32_t c : Decode(text)) {
        if (c >= 0x20 && c != 0x7F) needed.emplace(c, where);
    }
}

TEST(FontSubset, EveryCharacterOfTheTablesAndTheSourcesTextsHasItsGlyph) {
    const fs::path src = JJ_SOURCE_DIR;
    Needed needed;
    for (const auto& e : fs::recursive_directory_iterator(src / "assets")) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".csv" || ext == ".json" || ext == ".txt")) {
            Add(needed, ReadAll(e.path()), e.path().lexically_relative(src).string());
        }
    }
    // String literals of the sources: the texts built into screens and messages.
    const std::regex literal(R"("(?:[^"\\\n]|\\.)*")");
    for (const auto& e : fs::recursive_directory_iterator(src / "src")) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = ReadAll(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            Add(needed, it->str(), e.path().lexically_relative(src).string());
        }
    }
    ASSERT_GT(needed.size(), 300u);  // the question table alone is hundreds of characters

    const auto file = engine::Resources::Resolve(engine::Font::kDefaultPath, {".ttc", ".ttf", ".otf"});
    ASSERT_TRUE(file) << "no UI font in the assets";
    EXPECT_LT(fs::file_size(*file), 1'000'000u) << "the font was not cut down";
    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    TTF_Font* font = TTF_OpenFont(file->string().c_str(), 32);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int missing = 0;
    for (const auto& [c, where] : needed) {
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
            if (++missing <= 20) {
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " from " << where;
            }
        }
    }
    EXPECT_EQ(missing, 0);
    TTF_CloseFont(font);
}

}  // namespace
