// The atlas packer's placement rules and pixel steps, the palette step, and the packing tool end
// to end.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/AtlasPacker.h"
#include "atlas/Palette.h"

namespace {

using atlas::PackRect;

// Every rect inside the image with half the padding to spare, and `padding` apart from each other.
void ExpectWellPlaced(const atlas::PackResult& r, const std::vector<PackRect>& sizes, int padding) {
    // ASSERT leaves only this helper, not the calling test. The size check matters because the
    // loop indexes both lists with the same i.
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rects.size(), sizes.size());
    // Half the gap goes on each side of a rect, so a padding of 2 needs a margin of 1 at the image
    // border.
    const int margin = padding / 2;
    for (std::size_t i = 0; i < r.rects.size(); ++i) {
        const PackRect& a = r.rects[i];
        // Results are matched to inputs by index, so Pack must keep the input order and must not
        // rotate a rect.
        EXPECT_EQ(a.w, sizes[i].w) << i;
        EXPECT_EQ(a.h, sizes[i].h) << i;
        EXPECT_GE(a.x, margin) << i;
        EXPECT_GE(a.y, margin) << i;
        EXPECT_LE(a.right() + margin, r.width) << i;
        EXPECT_LE(a.bottom() + margin, r.height) << i;
        for (std::size_t j = i + 1; j < r.rects.size(); ++j) {
            const PackRect& b = r.rects[j];
            // Growing one rect by the full padding turns a gap check into an overlap check. With
            // padding 2, a 62 wide rect at x 1 grows to span -1 to 65, so a neighbour at x 65 just
            // passes, since rects that only touch do not intersect.
            const PackRect grown{a.x - padding, a.y - padding, a.w + 2 * padding, a.h + 2 * padding};
            EXPECT_FALSE(grown.Intersects(b)) << i << " and " << j << " closer than the padding";
        }
    }
}

// Subtracting one flips the lowest set bit and those below it: 128 & 127 is 0, while 96 & 95
// leaves 64. The v > 0 test keeps out zero, which would otherwise pass.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

TEST(AtlasPacker, MixedSizesArePlacedApartInsideAPowerOfTwoImage) {
    // Wide, tall, thin and single-pixel shapes together. Only w and h are compared with the
    // result; x and y are merely filled in as zero.
    const std::vector<PackRect> sizes = {{0, 0, 128, 128}, {0, 0, 256, 128}, {0, 0, 48, 64}, {0, 0, 128, 160},
                                         {0, 0, 96, 20},   {0, 0, 32, 32},   {0, 0, 320, 96}, {0, 0, 1, 1}};
    const auto r = atlas::Pack(sizes, 2, 2048);
    ExpectWellPlaced(r, sizes, 2);
    EXPECT_TRUE(IsPowerOfTwo(r.width));
    EXPECT_TRUE(IsPowerOfTwo(r.height));
    // Same input, same atlas: builds are reproducible.
    const auto again = atlas::Pack(sizes, 2, 2048);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(r.rects[i].x, again.rects[i].x);
        EXPECT_EQ(r.rects[i].y, again.rects[i].y);
    }
}

TEST(AtlasPacker, PicksTheSmallestImageThatHolds) {
    // Four 62 px squares with 2 px padding tile 128 x 128 exactly; a fifth needs a bigger image.
    std::vector<PackRect> four(4, PackRect{0, 0, 62, 62});
    // Each square takes 64 x 64 with its padding, and two of those span 128 in each direction.
    auto r = atlas::Pack(four, 2, 2048);
    ExpectWellPlaced(r, four, 2);
    EXPECT_EQ(r.width, 128);
    EXPECT_EQ(r.height, 128);

    std::vector<PackRect> five(5, PackRect{0, 0, 62, 62});
    r = atlas::Pack(five, 2, 2048);
    ExpectWellPlaced(r, five, 2);
    // Five squares need 5 * 64 * 64 = 20480 pixels, more than the 16384 of 128 x 128. Comparing
    // the area accepts the next size up in either orientation.
    EXPECT_EQ(r.width * r.height, 256 * 128);
}

TEST(AtlasPacker, RefusesWhatCannotFit) {
    // The limit applies to the size with padding: 2047 + 2 is 2049, one too many, while 2046 + 2
    // on the next line is exactly 2048.
    EXPECT_FALSE(atlas::Pack({{0, 0, 2047, 10}}, 2, 2048).ok) << "padding pushes it over the limit";
    EXPECT_TRUE(atlas::Pack({{0, 0, 2046, 10}}, 2, 2048).ok);
    // With padding each square takes 1002, so two fit along a side (2004) but not three (3006).
    // Four is the most a 2048 image holds.
    EXPECT_FALSE(atlas::Pack(std::vector<PackRect>(5, PackRect{0, 0, 1000, 1000}), 2, 2048).ok);
    // A zero side, a negative side and an empty list are all refused through ok, rather than
    // giving an empty atlas.
    EXPECT_FALSE(atlas::Pack({{0, 0, 0, 10}}, 2, 2048).ok);
    EXPECT_FALSE(atlas::Pack({{0, 0, 10, -1}}, 2, 2048).ok);
    EXPECT_FALSE(atlas::Pack({}, 2, 2048).ok);
}

TEST(AtlasPacker, BinFillsExactlyThenRefuses) {
    // The bin knows nothing of padding: four 50 x 50 squares cover its 10000 pixels with nothing
    // to spare.
    atlas::MaxRectsBin bin(100, 100);
    std::vector<PackRect> placed;
    for (int i = 0; i < 4; ++i) {
        auto p = bin.Insert(50, 50);
        // Insert gives an empty result when nothing fits, so this has to stop the test before the
        // dereference below.
        ASSERT_TRUE(p) << i;
        placed.push_back(*p);
    }
    // Squares that do not overlap and add up to the bin's whole area leave no free pixel, which is
    // why even 1 x 1 must be refused next.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(placed[i].Intersects(placed[j]));
    EXPECT_FALSE(bin.Insert(1, 1));
}

// Every pixel starts as transparent black, and the tests rely on that for whatever they do not
// set. The cast comes first so that the whole product is computed as size_t.
atlas::Image MakeImage(int w, int h) {
    atlas::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return img;
}

// Writes the four bytes in R, G, B, A order. There is no range check here, so x and y must lie
// inside the image.
void SetPixel(atlas::Image& img, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = img.At(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

TEST(AtlasPacker, BleedGivesClearPixelsTheirNeighboursColourButKeepsThemClear) {
    auto img = MakeImage(5, 1);
    SetPixel(img, 0, 0, 200, 40, 10, 255);
    // Each pass carries colour one pixel further, so two passes from x 0 reach x 1 and x 2 and
    // stop short of x 3.
    atlas::BleedTransparent(img, 2);
    for (int x = 1; x <= 2; ++x) {
        EXPECT_EQ(img.At(x, 0)[0], 200) << x;
        EXPECT_EQ(img.At(x, 0)[1], 40) << x;
        EXPECT_EQ(img.At(x, 0)[3], 0) << x;
    }
    // Beyond the pass count nothing changes.
    EXPECT_EQ(img.At(3, 0)[0], 0);
    EXPECT_EQ(img.At(4, 0)[0], 0);
}

TEST(AtlasPacker, BlitRepeatsTheEdgesOutwards) {
    auto src = MakeImage(2, 2);
    SetPixel(src, 0, 0, 10, 0, 0, 255);
    SetPixel(src, 1, 0, 20, 0, 0, 255);
    SetPixel(src, 0, 1, 30, 0, 0, 255);
    SetPixel(src, 1, 1, 40, 0, 0, 255);
    auto dst = MakeImage(6, 6);
    // The 2 x 2 source lands on 2..3 and one pixel of extrusion widens that to 1..4 on both axes.
    // A target pixel outside the source takes the nearest source pixel: (4, 1) repeats source (1,
    // 0), which is 20.
    atlas::BlitExtruded(src, dst, 2, 2, 1);
    EXPECT_EQ(dst.At(2, 2)[0], 10);
    EXPECT_EQ(dst.At(3, 3)[0], 40);
    EXPECT_EQ(dst.At(1, 1)[0], 10) << "corner";
    EXPECT_EQ(dst.At(4, 1)[0], 20);
    EXPECT_EQ(dst.At(1, 4)[0], 30);
    EXPECT_EQ(dst.At(4, 3)[0], 40);
    EXPECT_EQ(dst.At(0, 0)[3], 0) << "outside the extrusion stays untouched";
    EXPECT_EQ(dst.At(5, 5)[3], 0);
    // At the image edge the extrusion is clipped, not written out of bounds.
    auto tight = MakeImage(2, 2);
    // An extrusion of 3 around an image that fills the target has nowhere to go; the sprite itself
    // must still arrive whole.
    atlas::BlitExtruded(src, tight, 0, 0, 3);
    EXPECT_EQ(tight.At(1, 1)[0], 40);
}

// Two sprites with bled edges on a clear sheet, and the same sheet as a plain quantiser returns it:
// its visible colours kept, every clear pixel turned to transparent black.
struct QuantisedPair {
    // These initialisers run before the constructor body, so both sheets are already clear when
    // the sprites are drawn.
    atlas::Image master = MakeImage(16, 8), quantised = MakeImage(16, 8);
    QuantisedPair() {
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x) SetPixel(master, x, y, 200, 30, 30, 255);
        // The blue sprite's left column has alpha 100, giving a visible colour that is not opaque
        // and an edge whose ring value differs from 255.
        for (int y = 2; y < 6; ++y)
            for (int x = 10; x < 14; ++x) SetPixel(master, x, y, 20, 40, 220, x == 10 ? 100 : 255);
        // This leaves colour under the clear pixels around each sprite. The quantised sheet lacks
        // it, and Repalette has to restore it from the master.
        atlas::BleedTransparent(master, 1);
        // Walks pixel by pixel, four bytes at a time. Clear pixels are skipped and so keep the
        // zeros from MakeImage.
        for (std::size_t i = 0; i < master.rgba.size(); i += 4)
            if (master.rgba[i + 3] != 0) std::copy(&master.rgba[i], &master.rgba[i] + 4, &quantised.rgba[i]);
    }
};

TEST(AtlasPalette, ClearPixelsBesideAnEdgeGetTheirEdgeColourBack) {
    QuantisedPair pair;
    std::string error;
    // The 4 is room for edge colours, of which this sheet needs two, a red and a blue. Failure
    // shows as an empty palette with the reason in error.
    const auto indexed = atlas::Repalette(pair.master, pair.quantised, 4, error);
    ASSERT_FALSE(indexed.palette.empty()) << error;
    const atlas::Image out = atlas::Expand(indexed);
    // One byte per pixel, row by row, so (x, y) is at y * 16 + x. A clear pixel touching a sprite
    // holds the alpha of the edge beside it; others hold 0.
    const auto ring = atlas::EdgeRing(pair.master);
    EXPECT_EQ(ring[1 * 16 + 1], 255) << "diagonal to the red sprite's corner";
    EXPECT_EQ(ring[3 * 16 + 9], 100) << "beside the blue sprite's faint column";
    EXPECT_EQ(ring[3 * 16 + 3], 0) << "visible";
    EXPECT_EQ(ring[0 * 16 + 0], 0) << "away from any edge";
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t *m = pair.master.At(x, y), *q = out.At(x, y);
            EXPECT_EQ(q[3], m[3]) << x << "," << y;
            // A clear pixel away from any edge may have any colour, so only its alpha is checked.
            // Visible pixels also have a ring value of 0, hence the alpha test first.
            if (m[3] == 0 && !ring[static_cast<std::size_t>(y) * 16 + x]) continue;
            for (int c = 0; c < 3; ++c) EXPECT_EQ(q[c], m[c]) << x << "," << y << " channel " << c;
        }
    // Two visible colours, one faint, two edge colours and plain clear; the clear ones first.
    EXPECT_EQ(indexed.palette.size(), 6u);
    // PNG stores palette alpha from entry 0 and lets the list stop early, later entries counting
    // as opaque, so keeping opaque colours last allows a shorter list.
    EXPECT_EQ(indexed.palette.back()[3], 255);
}

TEST(AtlasPalette, RefusesWhatDoesNotFitOrDoesNotMatch) {
    QuantisedPair pair;
    std::string error;
    // The master is 16 x 8, so the sizes disagree, and the message must name the size of the
    // quantised image.
    auto smaller = MakeImage(8, 8);
    EXPECT_TRUE(atlas::Repalette(pair.master, smaller, 4, error).palette.empty());
    EXPECT_NE(error.find("8x8"), std::string::npos) << error;

    // 255 visible colours and clear fill the palette: no entry is left for the edges.
    auto master = MakeImage(18, 18);
    // Fills rows of 16 starting at (1, 1), each pixel with its own red value. The last one, i =
    // 254, lands at (15, 16), which leaves (16, 16) free for the extra colour below.
    for (int i = 0; i < 255; ++i) SetPixel(master, 1 + i % 16, 1 + i / 16, static_cast<std::uint8_t>(i), 0, 0, 255);
    // Cleared so that the search below cannot match text left by an earlier call.
    error.clear();
    EXPECT_TRUE(atlas::Repalette(master, master, 1, error).palette.empty());
    EXPECT_NE(error.find("no room"), std::string::npos) << error;
    error.clear();
    // With no edge colours asked for, 255 visible colours and one clear entry make exactly 256.
    EXPECT_EQ(atlas::Repalette(master, master, 0, error).palette.size(), 256u) << error;
    // A 256th visible colour brings the need to 257 with clear, one more than a palette can hold.
    SetPixel(master, 16, 16, 0, 255, 0, 255);
    EXPECT_TRUE(atlas::Repalette(master, master, 0, error).palette.empty());
}

TEST(AtlasPalette, EncodedPngDecodesToTheSamePixels) {
    // Gradients make the row filters worth choosing; a 7-pixel width leaves rows unaligned.
    atlas::IndexedImage img;
    img.width = 7;
    img.height = 40;
    // Entries 0 to 2 get alpha 0, 60 and 120 and the rest are opaque. The casts wrap large
    // products, so i = 37 gives 259, stored as 3.
    for (int i = 0; i < 200; ++i)
        img.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i < 3 ? i * 60 : 255)});
    // The remainder keeps each index inside the 200 entries: the last pixel gives 6 * 3 + 39 * 5 =
    // 213, stored as 13.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.index.push_back(static_cast<std::uint8_t>((x * 3 + y * 5) % 200));
    const std::vector<std::uint8_t> png = atlas::EncodePalettePng(img);
    // A PNG signature is 8 bytes and the header chunk 25, so anything real is longer than 33 and
    // byte 25 can be read.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[25], 3) << "palette colour type";
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    // The final 1 hands rw over to the loader, which closes it even when loading fails.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Conversion makes a separate surface in the byte order of atlas::Image, so the loaded one can
    // go at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    const atlas::Image expected = atlas::Expand(img);
    int wrong = 0;
    // SDL may pad its rows, so each is found through pitch and only width * 4 bytes are compared.
    // Colours under clear entries count too.
    for (int y = 0; y < img.height; ++y)
        wrong += std::memcmp(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, expected.At(0, y),
                             static_cast<std::size_t>(img.width) * 4) != 0;
    SDL_FreeSurface(rgba);
    EXPECT_EQ(wrong, 0) << "rows decoded differently";
}

// The command-line tool on a few small PNGs in a scratch folder.
class AtlasTool : public ::testing::Test {
protected:
    // The test name in the path keeps the tests of this fixture apart. Clearing first stops files
    // from an interrupted run from counting as output. Only src is created, so the tool has to
    // make out itself.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("jj_atlas_tool_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "src");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Draws a flat opaque image; the end-to-end test looks for its red value of 250 in the
    // finished sheet.
    void WritePng(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 120, 30, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / "src" / (name + ".png")).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool starts.
    void WriteText(const std::string& name, const std::string& text) { std::ofstream(dir_ / "src" / name) << text; }

    // Runs the tool on the named images and returns the raw status from std::system, which is only
    // good for comparing with zero. Settings are passed whenever atlas.json exists, so writing
    // that file is enough to use it.
    int Run(const std::vector<std::string>& pngs) {
        std::string cmd = std::string("\"") + JJ_ATLAS_TOOL + "\" --name Test --meta-dir \"" +
                          (dir_ / "src").string() + "\" --out \"" + (dir_ / "out").string() + "\"";
        if (std::filesystem::exists(dir_ / "src" / "atlas.json"))
            cmd += " --settings \"" + (dir_ / "src" / "atlas.json").string() + "\"";
        for (const auto& p : pngs) cmd += " \"" + (dir_ / "src" / (p + ".png")).string() + "\"";
        // Both output streams replace the previous log, so Log() shows the latest run only.
        cmd += " > \"" + (dir_ / "log.txt").string() + "\" 2>&1";
        return std::system(cmd.c_str());
    }
    std::string Log() {
        std::ifstream in(dir_ / "log.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
};

TEST_F(AtlasTool, WritesImageAndDescriptionWithSidecarValues) {
    WritePng("fruit_9", 20, 20);
    WritePng("button", 40, 24);
    WriteText("button.meta.json", R"({"pivot":[0.5,0.0],"border":[8,6,8,6],"note":"ignored"})");
    WriteText("atlas.json", R"({"pixelsPerUnit":50,"padding":4})");
    ASSERT_EQ(Run({"fruit_9", "button"}), 0) << Log();

    std::ifstream in(dir_ / "out" / "Test.atlas.json");
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["image"], "Test.png");
    EXPECT_DOUBLE_EQ(doc["pixelsPerUnit"].get<double>(), 50.0);
    ASSERT_EQ(doc["sprites"].size(), 2u);
    // Sprites do not follow the order of the arguments: fruit_9 was given first, yet button is
    // expected at index 0.
    const auto& button = doc["sprites"][0];
    EXPECT_EQ(button["name"], "button");
    EXPECT_EQ(button["rect"][2], 40);
    EXPECT_EQ(button["rect"][3], 24);
    EXPECT_DOUBLE_EQ(button["pivot"][1].get<double>(), 0.0);
    EXPECT_EQ(button["border"], nlohmann::json::array({8, 6, 8, 6}));
    const auto& fruit = doc["sprites"][1];
    EXPECT_EQ(fruit["name"], "fruit_9");
    // Without a sidecar the border key is left out altogether, while the pivot is still written
    // with its default of 0.5.
    EXPECT_FALSE(fruit.contains("border"));
    EXPECT_DOUBLE_EQ(fruit["pivot"][0].get<double>(), 0.5);

    SDL_Surface* sheet = IMG_Load((dir_ / "out" / "Test.png").string().c_str());
    ASSERT_NE(sheet, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(sheet, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(sheet);
    ASSERT_NE(rgba, nullptr);
    const int x = fruit["rect"][0], y = fruit["rect"][1];
    // Addresses the sprite's top left pixel. The padding of 4 leaves room on its left, so px[-4]
    // is still in the same row.
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    EXPECT_EQ(px[0], 250);
    EXPECT_EQ(px[3], 255);
    // The extruded pixel left of the sprite repeats its edge.
    EXPECT_EQ(px[-4 + 0], 250);
    EXPECT_EQ(px[-4 + 3], 255);
    SDL_FreeSurface(rgba);
}

TEST_F(AtlasTool, BadInputFailsAndLeavesNoOutput) {
    struct Case {
        const char* what;
        const char* meta;      // button.meta.json, or nullptr
        const char* settings;  // atlas.json, or nullptr
        const char* message;   // part of the error line
    };
    // The sprite is 40 x 24. Borders of 30 on opposite sides add up to 60, more than either
    // dimension, and a maxSize of 32 is less than the width.
    const Case cases[] = {
        {"border wider than the sprite", R"({"border":[30,0,30,0]})", nullptr, "larger than the sprite"},
        {"negative border", R"({"border":[-1,0,0,0]})", nullptr, "non-negative"},
        {"pivot not two numbers", R"({"pivot":[0.5]})", nullptr, "pivot"},
        {"broken meta JSON", R"({"pivot":)", nullptr, "button.meta.json"},
        {"bad pixelsPerUnit", nullptr, R"({"pixelsPerUnit":0})", "pixelsPerUnit"},
        {"atlas too small", nullptr, R"({"maxSize":32})", "larger than the atlas limit"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder; otherwise a sidecar or atlas.json from the case
        // before would be picked up again.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "src");
        WritePng("button", 40, 24);
        if (c.meta) WriteText("button.meta.json", c.meta);
        if (c.settings) WriteText("atlas.json", c.settings);
        EXPECT_NE(Run({"button"}), 0) << c.what;
        EXPECT_NE(Log().find(c.message), std::string::npos) << c.what << ": " << Log();
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "Test.atlas.json")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "Test.png")) << c.what;
    }
    // A missing input image is an error too, not an atlas without it.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "src");
    EXPECT_NE(Run({"missing"}), 0);
    EXPECT_NE(Log().find("cannot load"), std::string::npos) << Log();
}

TEST_F(AtlasTool, RepaletteWritesAPaletteImageOrNothing) {
    WritePng("a", 20, 20);
    WritePng("b", 40, 24);
    ASSERT_EQ(Run({"a", "b"}), 0) << Log();
    // The tool's own sheet serves as both master and quantised image, so the sizes agree and its
    // few colours fit a palette easily.
    const auto sheet = dir_ / "out" / "Test.png", shipped = dir_ / "out" / "Shipped.png";
    auto repalette = [&](const std::filesystem::path& quantised) {
        const std::string cmd = std::string("\"") + JJ_ATLAS_TOOL + "\" --repalette --master \"" + sheet.string() +
                                "\" --quantised \"" + quantised.string() + "\" --ring-colours 8 --output \"" +
                                shipped.string() + "\" > \"" + (dir_ / "log.txt").string() + "\" 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(repalette(sheet), 0) << Log();
    std::ifstream png(shipped, std::ios::binary);
    // Just enough of the file to reach the colour type: 8 bytes of signature, 8 of chunk length
    // and type, 8 of width and height, then bit depth at 24 and colour type at 25.
    char head[26] = {};
    ASSERT_TRUE(png.read(head, sizeof head));
    EXPECT_EQ(head[25], 3) << "palette colour type";
    png.close();

    // The good result has to go first, or the last check could not tell whether the failed run
    // wrote a file.
    std::filesystem::remove(shipped);
    EXPECT_NE(repalette(dir_ / "src" / "a.png"), 0) << "a quantised image of another size";
    EXPECT_NE(Log().find("20x20"), std::string::npos) << Log();
    EXPECT_FALSE(std::filesystem::exists(shipped));
}

}  // namespace
