// The atlases made at build time: every description parses, every sprite sits inside its image
// without touching another, the pieces the game draws are all there and sized for the world, and
// the shipped 8-bit images stay close to the packed art they were quantised from.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace {

struct SpriteInfo {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    double pixelsPerUnit = 0;  // the sprite's own scale, else the atlas's
    double pivotX = 0.5, pivotY = 0.5;
    bool hasBorder = false;
};

struct Atlas {
    std::string name;
    int pngColourType = -1;  // from the shipped file's header
    double pixelsPerUnit = 0;
    int width = 0, height = 0;
    std::uintmax_t pngBytes = 0;
    std::shared_ptr<SDL_Surface> pixels;  // RGBA32
    std::map<std::string, SpriteInfo> sprites;
    const SpriteInfo* Find(const std::string& n) const {
        auto it = sprites.find(n);
        return it == sprites.end() ? nullptr : &it->second;
    }
    double Ppu(const std::string& n) const { return Find(n)->pixelsPerUnit > 0 ? Find(n)->pixelsPerUnit : pixelsPerUnit; }
    double WorldWidth(const std::string& n) const { return Find(n)->w / Ppu(n); }
    double WorldHeight(const std::string& n) const { return Find(n)->h / Ppu(n); }
};

// One atlas per theme (its background and jar): a level keeps only its own theme's art loaded.
const char* const kAtlases[] = {"Fruits", "Board", "UI", "Loading", "LoadingBg", "Theme_1", "Theme_2", "Theme_3", "Theme_4"};

// Loads one atlas, checking its description as it goes.
Atlas LoadAtlas(const std::string& name) {
    Atlas a;
    a.name = name;
    auto path = engine::Resources::Resolve("atlas/" + name + ".atlas.json");
    EXPECT_TRUE(path) << name << ": no description";
    if (!path) return a;
    std::ifstream in(*path);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
        return a;
    }
    EXPECT_EQ(doc.value("image", ""), name + ".png");
    EXPECT_TRUE(doc["pixelsPerUnit"].is_number());
    a.pixelsPerUnit = doc.value("pixelsPerUnit", 0.0);
    EXPECT_GT(a.pixelsPerUnit, 0);

    const auto image = path->parent_path() / doc.value("image", "");
    a.pngBytes = std::filesystem::exists(image) ? std::filesystem::file_size(image) : 0;
    if (std::ifstream png(image, std::ios::binary); png) {
        char head[26] = {};
        if (png.read(head, sizeof head)) a.pngColourType = static_cast<unsigned char>(head[25]);
    }
    SDL_Surface* loaded = IMG_Load(image.string().c_str());
    EXPECT_NE(loaded, nullptr) << image;
    if (!loaded) return a;
    a.pixels.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    a.width = a.pixels->w;
    a.height = a.pixels->h;

    EXPECT_TRUE(doc["sprites"].is_array());
    for (const auto& s : doc["sprites"]) {
        SpriteInfo info;
        info.name = s.value("name", "");
        EXPECT_FALSE(info.name.empty());
        const auto& r = s["rect"];
        EXPECT_TRUE(r.is_array() && r.size() == 4) << info.name;
        if (!r.is_array() || r.size() != 4) continue;
        info.x = r[0];
        info.y = r[1];
        info.w = r[2];
        info.h = r[3];
        const auto& p = s["pivot"];
        EXPECT_TRUE(p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) << info.name;
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
            info.pivotX = p[0];
            info.pivotY = p[1];
        }
        if (s.contains("pixelsPerUnit")) info.pixelsPerUnit = s["pixelsPerUnit"].get<double>();
        if (s.contains("border")) {
            const auto& b = s["border"];
            EXPECT_TRUE(b.is_array() && b.size() == 4) << info.name;
            if (b.is_array() && b.size() == 4) {
                info.hasBorder = true;
                for (const auto& v : b) EXPECT_GE(v.get<int>(), 0) << info.name;
                EXPECT_LE(b[0].get<int>() + b[2].get<int>(), info.w) << info.name;
                EXPECT_LE(b[1].get<int>() + b[3].get<int>(), info.h) << info.name;
            }
        }
        EXPECT_TRUE(a.sprites.emplace(info.name, info).second) << name << ": two sprites named " << info.name;
    }
    return a;
}

class ArtAtlases : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlases_ = new std::map<std::string, Atlas>;
        for (const char* n : kAtlases) (*atlases_)[n] = LoadAtlas(n);
    }
    static void TearDownTestSuite() {
        delete atlases_;
        atlases_ = nullptr;
    }
    static const Atlas& Get(const std::string& n) { return atlases_->at(n); }
    static std::map<std::string, Atlas>* atlases_;
};
std::map<std::string, Atlas>* ArtAtlases::atlases_ = nullptr;

TEST_F(ArtAtlases, RectsLieInsideTheImageAndApart) {
    std::uintmax_t total = 0;
    for (const char* n : kAtlases) {
        const Atlas& a = Get(n);
        ASSERT_GT(a.width, 0) << n;
        EXPECT_LE(a.width, 2048) << n;
        EXPECT_LE(a.height, 2048) << n;
        total += a.pngBytes;
        std::vector<const SpriteInfo*> list;
        for (const auto& [name, s] : a.sprites) {
            EXPECT_GT(s.w, 0) << name;
            EXPECT_GT(s.h, 0) << name;
            EXPECT_GE(s.x, 0) << name;
            EXPECT_GE(s.y, 0) << name;
            EXPECT_LE(s.x + s.w, a.width) << n << "/" << name;
            EXPECT_LE(s.y + s.h, a.height) << n << "/" << name;
            list.push_back(&s);
        }
        // Each sprite owns a one-pixel ring of its own edge colour, so no two may come closer
        // than two pixels or filtering would pull one into the other.
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const SpriteInfo &p = *list[i], &q = *list[j];
                const bool apart = p.x + p.w + 2 <= q.x || q.x + q.w + 2 <= p.x || p.y + p.h + 2 <= q.y ||
                                   q.y + q.h + 2 <= p.y;
                EXPECT_TRUE(apart) << n << ": " << p.name << " and " << q.name << " overlap or touch";
            }
        }
    }
    EXPECT_LT(total, 8u * 1024 * 1024) << "atlas PNGs together";
}

TEST_F(ArtAtlases, EverySpriteHasVisiblePixels) {
    for (const char* n : kAtlases) {
        const Atlas& a = Get(n);
        if (!a.pixels) continue;
        for (const auto& [name, s] : a.sprites) {
            if (s.x + s.w > a.width || s.y + s.h > a.height) continue;  // reported above
            int opaque = 0;
            for (int y = s.y; y < s.y + s.h; ++y) {
                const auto* row = static_cast<const std::uint8_t*>(a.pixels->pixels) + y * a.pixels->pitch;
                for (int x = s.x; x < s.x + s.w; ++x) opaque += row[x * 4 + 3] > 128;
            }
            // At least a fiftieth of the rect: a failed rasterisation or an empty drawing shows.
            EXPECT_GT(opaque, s.w * s.h / 50) << n << "/" << name;
        }
    }
}

TEST_F(ArtAtlases, EveryPieceTheGameDrawsIsPresent) {
    const std::map<std::string, std::vector<std::string>> required = {
        {"Fruits",
         {"fruit_1", "fruit_2", "fruit_3", "fruit_4", "fruit_101", "fruit_102", "fruit_103", "fruit_104", "fruit_201",
          "fruit_202", "fruit_203", "fruit_204", "fruit_301", "fruit_302", "fruit_303", "fruit_304"}},
        {"Board",
         {"bomb_line", "bomb_list", "bomb_cross", "bomb_circle", "ice_whole", "ice_cracked", "cup_glass", "cup_fill",
          "cup_surface", "juice_drop", "particle_dot", "particle_sparkle", "particle_ring", "particle_splash",
          "knife_blade"}},
        {"Theme_1", {"jar_1", "bg_1"}},
        {"Theme_2", {"jar_2", "bg_2"}},
        {"Theme_3", {"jar_3", "bg_3"}},
        {"Theme_4", {"jar_4", "bg_4"}},
        {"Loading", {"title"}},
        {"LoadingBg", {"bg_loading"}},
        {"UI",
         {"star_lit", "star_unlit", "icon_bomb_circle", "icon_rainbow", "icon_knife", "icon_position", "button_green",
          "button_orange", "button_blue", "button_grey", "button_round", "button_close", "badge", "panel_light",
          "panel_inset", "panel_hud", "panel_ribbon", "bar_frame", "bar_fill", "icon_settings", "icon_music",
          "icon_sound", "slider_knob", "checkbox_off", "checkbox_on"}},
    };
    for (const auto& [atlas, names] : required)
        for (const auto& name : names) EXPECT_TRUE(Get(atlas).Find(name)) << atlas << " lacks " << name;

    // Stretchable pieces carry their 9-slice borders.
    for (const char* name : {"button_green", "button_orange", "button_blue", "button_grey", "panel_light",
                             "panel_inset", "panel_hud", "panel_ribbon", "bar_frame", "bar_fill", "badge"}) {
        const SpriteInfo* s = Get("UI").Find(name);
        if (s) {
            EXPECT_TRUE(s->hasBorder) << name;
        }
    }
}

TEST_F(ArtAtlases, SizesFitTheWorld) {
    // A fruit is 1.1 units wide at scale 1; bombs are drawn at a fruit's size.
    const Atlas& fruits = Get("Fruits");
    for (const auto& [name, s] : fruits.sprites) {
        EXPECT_EQ(s.w, 128) << name;
        EXPECT_EQ(s.h, 128) << name;
        EXPECT_NEAR(fruits.WorldWidth(name), 1.1, 0.005) << name;
    }
    const Atlas& board = Get("Board");
    for (const char* bomb : {"bomb_line", "bomb_list", "bomb_cross", "bomb_circle"})
        if (board.Find(bomb)) {
            EXPECT_NEAR(board.WorldWidth(bomb), 1.1, 0.005) << bomb;
        }
    // Glass and juice share one canvas and pivot (the inside floor), so they line up when drawn
    // at the same position and the juice rises from the floor when scaled.
    if (board.Find("cup_glass") && board.Find("cup_fill")) {
        const SpriteInfo &glass = *board.Find("cup_glass"), &fill = *board.Find("cup_fill");
        EXPECT_EQ(glass.w, fill.w);
        EXPECT_EQ(glass.h, fill.h);
        EXPECT_DOUBLE_EQ(glass.pivotX, fill.pivotX);
        EXPECT_DOUBLE_EQ(glass.pivotY, fill.pivotY);
        EXPECT_LT(glass.pivotY, 0.5) << "the floor is below the middle";
    }
    // Jars fit the 10.8-unit-wide view with room to spare; backgrounds (drawn at half size,
    // their own scale beside the jar's) cover the 9:16 view.
    for (int theme = 1; theme <= 4; ++theme) {
        const Atlas& a = Get("Theme_" + std::to_string(theme));
        const std::string jar = "jar_" + std::to_string(theme), bg = "bg_" + std::to_string(theme);
        if (!a.Find(jar) || !a.Find(bg)) continue;  // reported above
        EXPECT_LE(a.WorldWidth(jar), 10.4) << jar;
        EXPECT_GE(a.WorldWidth(jar), 7.0) << jar;
        EXPECT_LE(a.WorldHeight(jar), 12.0) << jar;
        EXPECT_NEAR(a.WorldWidth(bg), 10.8, 0.01) << bg;
        EXPECT_NEAR(a.WorldHeight(bg), 19.2, 0.01) << bg;
    }
}

TEST_F(ArtAtlases, ImagesEndAtTheirSpritesAndThemesHoldOnlyTheirOwnArt) {
    // The driver holds every texel while an atlas is in use: nothing past the last sprite's
    // extruded edge (one pixel).
    for (const char* n : kAtlases) {
        const Atlas& a = Get(n);
        int right = 0, bottom = 0;
        for (const auto& [name, s] : a.sprites) {
            right = std::max(right, s.x + s.w);
            bottom = std::max(bottom, s.y + s.h);
        }
        EXPECT_LE(a.width - right, 1) << n << " is " << a.width << " wide for sprites up to " << right;
        EXPECT_LE(a.height - bottom, 1) << n << " is " << a.height << " high for sprites up to " << bottom;
    }
    // A level keeps one theme's art loaded: its atlas holds its background and jar, nothing else.
    for (int theme = 1; theme <= 4; ++theme) {
        const Atlas& a = Get("Theme_" + std::to_string(theme));
        EXPECT_EQ(a.sprites.size(), 2u) << a.name;
    }
}

#ifdef JJ_ATLAS_MASTER_DIR
std::shared_ptr<SDL_Surface> LoadRgba(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    std::shared_ptr<SDL_Surface> rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    return rgba;
}

// What a pixel adds to the picture when drawn over anything: its colour times its alpha.
std::array<double, 4> Premultiplied(const std::uint8_t* p) {
    const double a = p[3] / 255.0;
    return {p[0] * a, p[1] * a, p[2] * a, double(p[3])};
}

TEST_F(ArtAtlases, ShippedPalettesStayCloseToThePackedArt) {
    // Bounds with some room over what this art gives today: the worst sprite 35.8 dB (the juice
    // drop's gradient), an edge colour at most 63 levels off and fewer than 0.2 % of the edge
    // pixels of an atlas more than 32 levels off. Dithering noise sits far above the first, a lost
    // gradient or a sprite drawn in another's colours far below; clear pixels shipped black (as a
    // plain quantiser leaves them) break the other two.
    constexpr double kMinSpritePsnr = 32.0;
    constexpr int kMaxEdgeError = 96, kEdgeErrorForShare = 32;
    constexpr double kMaxShareOff = 0.01;
    for (const char* n : kAtlases) {
        const Atlas& a = Get(n);
        if (!a.pixels) continue;
        EXPECT_EQ(a.pngColourType, 3) << n << " does not ship as a palette image";
        const auto master = LoadRgba(std::filesystem::path(JJ_ATLAS_MASTER_DIR) / (std::string(n) + ".png"));
        ASSERT_TRUE(master) << n << ": no packed image in " << JJ_ATLAS_MASTER_DIR;
        ASSERT_EQ(master->w, a.width) << n;
        ASSERT_EQ(master->h, a.height) << n;
        auto at = [](const SDL_Surface* s, int x, int y) {
            return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        };
        for (const auto& [name, s] : a.sprites) {
            double squared = 0;
            for (int y = s.y; y < s.y + s.h; ++y)
                for (int x = s.x; x < s.x + s.w; ++x) {
                    const auto m = Premultiplied(at(master.get(), x, y)), q = Premultiplied(at(a.pixels.get(), x, y));
                    for (int c = 0; c < 4; ++c) squared += (m[c] - q[c]) * (m[c] - q[c]);
                }
            const double mse = squared / (4.0 * s.w * s.h);
            const double psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
            EXPECT_GE(psnr, kMinSpritePsnr) << n << "/" << name;
        }
        // Clear stays clear, and the clear pixels an edge sample reads keep the edge's colour.
        int specks = 0, worstEdge = 0, edges = 0, edgesOff = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const std::uint8_t *m = at(master.get(), x, y), *q = at(a.pixels.get(), x, y);
                if (m[3] != 0) continue;
                specks += q[3] != 0;
                int beside = 0;  // the most opaque neighbour
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < a.width && ny < a.height)
                            beside = std::max(beside, int(at(master.get(), nx, ny)[3]));
                    }
                // A sample between the two mixes this colour in at about the neighbour's strength.
                int e = 0;
                for (int c = 0; c < 3; ++c)
                    e = std::max(e, std::abs(int(m[c]) - int(q[c])) * beside / 255);
                worstEdge = std::max(worstEdge, e);
                edges += beside > 0;
                edgesOff += e > kEdgeErrorForShare;
            }
        EXPECT_EQ(specks, 0) << n << ": clear pixels shipped visible";
        EXPECT_LE(worstEdge, kMaxEdgeError) << n << ": an edge colour drifted";
        EXPECT_LE(edgesOff, kMaxShareOff * edges) << n << ": " << edgesOff << " of " << edges << " edge colours drifted";
    }
}
#endif

TEST(ArtJarWalls, EachJarDescribesAnOpenWallInsideItsSprite) {
    for (int theme = 1; theme <= 4; ++theme) {
        const Atlas themes = LoadAtlas("Theme_" + std::to_string(theme));
        const std::string name = "jar_" + std::to_string(theme);
        auto text = engine::Resources::LoadText("art/src/Theme_" + std::to_string(theme) + "/" + name + ".meta.json");
        ASSERT_TRUE(text) << name;
        const auto meta = nlohmann::json::parse(*text);
        ASSERT_TRUE(meta.contains("walls")) << name;
        const auto& walls = meta["walls"];
        ASSERT_GE(walls.size(), 4u) << name;
        const SpriteInfo* s = themes.Find(name);
        ASSERT_TRUE(s) << name;
        const double halfW = themes.WorldWidth(name) / 2, halfH = themes.WorldHeight(name) / 2;
        double lowest = 1e9, highest = -1e9;
        for (const auto& p : walls) {
            const double x = p[0], y = p[1];
            EXPECT_LE(std::abs(x), halfW) << name;
            EXPECT_LE(std::abs(y), halfH) << name;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        // Open at the top: the chain starts and ends at its highest points, on either side.
        const double firstX = walls.front()[0], firstY = walls.front()[1];
        const double lastX = walls.back()[0], lastY = walls.back()[1];
        EXPECT_NEAR(firstY, highest, 1e-6) << name;
        EXPECT_NEAR(lastY, highest, 1e-6) << name;
        EXPECT_LT(firstX, 0) << name;
        EXPECT_GT(lastX, 0) << name;
        // Room for a good pile of 1.1-unit fruits between the ends.
        EXPECT_GT(lastX - firstX, 3.3) << name;
        EXPECT_GT(highest - lowest, 7.0) << name;
    }
}

}  // namespace
