// Media headers from files and downloads are bounded before anything trusts them: sound lengths
// come from header arithmetic, pictures obey one size cap, and a missing atlas is one error line
// and a visible placeholder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "support/TempAssets.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Reads the whole fixture as raw bytes. A file that cannot be opened gives an empty vector rather
// than an error, so callers check the size before indexing.
std::vector<std::uint8_t> ReadFixture(const char* name) {
    std::ifstream in(fs::path(JJ_SOURCE_DIR) / "tests/engine/fixtures" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends the low 16 bits, low byte first as RIFF wants, whatever the host's byte order: 0x11
// becomes 11 00.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so a shorter tag must be padded by the caller,
// as "fmt " is.
void Tag(std::vector<std::uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The defaults describe 16-bit mono PCM at 8000 Hz. The declared and the real data size are
// separate fields so that a case can make the header lie.
struct WavHeader {
    unsigned format = 1, channels = 1, rate = 8000, blockAlign = 2, bits = 16;
    std::uint32_t dataSize = 0;     // as the header says
    std::size_t dataPresent = 0;    // bytes actually there
    // Negative leaves the fact chunk out; 0 would still write one.
    int factFrames = -1;
    bool listFirst = false;         // an odd-sized chunk before fmt (padded)
};

// Builds a WAV file in memory, field by field and without checking that the fields agree, so
// impossible headers can be made too.
std::vector<std::uint8_t> Wav(const WavHeader& s) {
    std::vector<std::uint8_t> b;
    Tag(b, "RIFF");
    // The RIFF size is not known yet; it is patched in at the end.
    Put32(b, 0);
    Tag(b, "WAVE");
    if (s.listFirst) {
        Tag(b, "LIST");
        // The chunk declares 3 bytes but 4 follow: the pad byte is not counted, and a reader that
        // forgets it looks for "fmt " one byte early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    Tag(b, "fmt ");
    Put32(b, 16);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * s.blockAlign);
    Put16(b, s.blockAlign);
    Put16(b, s.bits);
    if (s.factFrames >= 0) {
        Tag(b, "fact");
        Put32(b, 4);
        Put32(b, static_cast<std::uint32_t>(s.factFrames));
    }
    Tag(b, "data");
    Put32(b, s.dataSize);
    b.insert(b.end(), s.dataPresent, 0x11);
    // The RIFF size leaves out its own tag and size field, 8 bytes. With 800 data bytes and no
    // optional chunk the file has 12 + 24 + 8 + 800 = 844 bytes, so 836 is stored.
    const auto riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

TEST(MediaBounds, WavLengthComesFromTheHeader) {
    struct Case {
        const char* what;
        WavHeader header;
        std::int64_t frames;  // -1: refused
    };
    // For uncompressed data the frames are the bytes present divided by blockAlign: 800 / 2 = 400,
    // 80 / 8 = 10, and 100 / 2 = 50 where the header claims almost 4 GiB. For ADPCM that division
    // gives only the blocks, 512 / 256 = 2, so the count has to come from the fact chunk, and
    // without one the clip is refused.
    const Case cases[] = {
        {"16-bit mono", {.dataSize = 800, .dataPresent = 800}, 400},
        {"8-bit stereo behind a padded chunk",
         {.channels = 2, .blockAlign = 2, .bits = 8, .dataSize = 600, .dataPresent = 600, .listFirst = true}, 300},
        {"float stereo", {.format = 3, .channels = 2, .blockAlign = 8, .bits = 32, .dataSize = 80, .dataPresent = 80}, 10},
        {"data cut short: the bytes present count", {.dataSize = 0xFFFFFFF0u, .dataPresent = 100}, 50},
        {"IMA ADPCM counted by its fact chunk",
         {.format = 0x11, .blockAlign = 256, .bits = 4, .dataSize = 512, .dataPresent = 512, .factFrames = 1010}, 1010},
        {"compressed without a fact chunk", {.format = 0x11, .blockAlign = 256, .bits = 4, .dataSize = 512, .dataPresent = 512}, -1},
        {"no channels", {.channels = 0, .dataSize = 8, .dataPresent = 8}, -1},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto clip = AudioClip::FromMemory("w", Wav(c.header));
        if (c.frames < 0) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), static_cast<double>(c.frames) / c.header.rate);
    }
}

TEST(MediaBounds, OggGranulesOfTwoToTheSixtyThirdAreRefused) {
    auto bytes = ReadFixture("tone.ogg");
    // The untouched fixture has to load first, or the refusal below would prove nothing about the
    // granule.
    ASSERT_GT(bytes.size(), 100u);
    ASSERT_NE(AudioClip::FromMemory("tone", bytes), nullptr);
    // The last page's granule position, made 2^63.
    std::size_t last = 0;
    // An Ogg page header has 27 fixed bytes before its segment table. Requiring them all keeps the
    // writes below inside the buffer.
    for (std::size_t i = 0; i + 27 <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], "OggS", 4) == 0) last = i;
    }
    // The granule position is the 64-bit little-endian number at bytes 6 to 13 of the page.
    // Clearing it and setting the top bit of byte 13 gives 2^63, one more than a signed 64-bit
    // integer can hold.
    for (int k = 0; k < 8; ++k) bytes[last + 6 + k] = 0;
    bytes[last + 13] = 0x80;
    EXPECT_EQ(AudioClip::FromMemory("tone", bytes), nullptr);
}

TEST(MediaBounds, AShippedTextureHasTheDownloadSizeCap) {
    TempAssets assets;
    const fs::path dir = fs::temp_directory_path() / ("jj-texcap-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        int w, h;
        bool loads;
    };
    // One pixel over the cap and exactly at it, so the limit is pinned from both sides. A height
    // of 1 keeps the pictures small.
    for (const Case c : {Case{Texture::kMaxSide + 1, 1, false}, Case{Texture::kMaxSide, 1, true}}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        const fs::path file = dir / ("wide" + std::to_string(c.w) + ".png");
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
        LogCapture log;
        const auto texture = Texture::LoadFile(file.string());
        EXPECT_EQ(texture != nullptr, c.loads) << c.w << "x" << c.h;
        // The error must appear when the picture is refused and must be absent when it loads.
        EXPECT_EQ(log.Contains("too large a picture", LogLevel::Error), !c.loads);
    }
    fs::remove_all(dir);
}

TEST(MediaBounds, AMissingOrDamagedAtlasIsOneErrorAndAVisiblePlaceholder) {
    TempAssets assets;
    // The JSON breaks off before its value, so the file exists but cannot be parsed. "Missing" is
    // never written.
    assets.Write("atlas/Broken.atlas.json", "{\"image\": ");
    // Atlases are cached: a leftover entry would be returned without the error counted below. The
    // clear at the end keeps the placeholders from later tests.
    SpriteAtlas::ClearCache();
    for (const char* name : {"Missing", "Broken"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        const std::string path = std::string("atlas/") + name;
        std::shared_ptr<Sprite> first = Sprite::Load(path + "/fruit_1");
        ASSERT_NE(first, nullptr);
        const std::size_t afterFirst = log.Entries().size();
        // Another sprite name yields the very same object, since a placeholder stands in for
        // whatever is asked of it.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Sprite::Load(path + "/fruit_2"), first);
        EXPECT_EQ(log.Entries().size(), afterFirst);  // later lookups neither log nor read again
        const auto atlas = SpriteAtlas::Load(path);
        ASSERT_NE(atlas, nullptr);
        EXPECT_TRUE(atlas->isPlaceholder());
        EXPECT_TRUE(atlas->HasSprite("anything"));
        int errors = 0;
        for (const auto& e : log.Entries()) errors += e.level == LogLevel::Error;
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(log.Contains("placeholder", LogLevel::Error));
        // Its corner pixel is opaque magenta: seen at once, not mistaken for art.
        const SDL_Surface* surface = first->texture()->surface();
        Uint8 r = 0, g = 0, b = 0, a = 0;
        // Reads the first pixel as one 32-bit value; SDL_GetRGBA then splits it by the surface's
        // own format, so the channel order does not matter.
        SDL_GetRGBA(*static_cast<const Uint32*>(surface->pixels), surface->format, &r, &g, &b, &a);
        EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({255, 0, 255, 255}));
    }
    SpriteAtlas::ClearCache();
}

}  // namespace
