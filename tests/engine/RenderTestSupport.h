#pragma once
// Shared pieces of the render tests: a temporary assets folder with a small generated atlas.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/math/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "support/EngineFixture.h"

namespace jjtest {

// Where a picture meant for a person is drawn: a real width x height window (run under Xvfb), or
// SDL's software renderer offscreen in sanitizer builds, whose leak checker takes the X11, D-Bus
// and GL client libraries' allocations for ours. Empty when ready, else why the test must skip.
inline std::string OpenPictureSurface(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
    if (!engine::RenderSystem::Get().UseOffscreen(width, height)) {
        ADD_FAILURE() << "no offscreen renderer";
        return "no offscreen renderer";
    }
    return {};
#else
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "no display (run under xvfb-run)";
    engine::WindowOptions opts;
    opts.width = width;
    opts.height = height;
    opts.vsync = false;
    opts.highDpi = false;
    if (!engine::RenderSystem::Get().OpenWindow(opts)) return "no window could be opened";
    return {};
#endif
}

// Fills a rectangle of an RGBA surface.
inline void Paint(SDL_Surface* s, int x, int y, int w, int h, engine::Color c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r,
                 SDL_MapRGBA(s->format, engine::Color::ToByte(c.r), engine::Color::ToByte(c.g),
                             engine::Color::ToByte(c.b), engine::Color::ToByte(c.a)));
}

inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Color c{0, 0, 0, 0};
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return c;
    const Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// An engine test with its own assets folder holding "atlas/Test": a 64 x 32 image with a red
// 32 x 32 square "red" (left) and a green one "green" (right, pivot bottom-left, 9-slice border).
class RenderTestBase : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("jj_render_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "atlas");
        engine::Resources::SetAssetRoot(root_);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        Paint(s, 0, 0, 64, 32, engine::Color::Clear());
        Paint(s, 0, 0, 32, 32, engine::Color::Red());
        Paint(s, 32, 0, 32, 32, engine::Color::Green());
        IMG_SavePNG(s, (root_ / "atlas" / "Test.png").c_str());
        SDL_FreeSurface(s);
        WriteFile("atlas/Test.atlas.json",
                  R"({"image":"Test.png","pixelsPerUnit":32,"sprites":[
                      {"name":"red","rect":[0,0,32,32],"pivot":[0.5,0.5]},
                      {"name":"green","rect":[32,0,32,32],"pivot":[0,0],"border":[8,8,8,8]}]})");
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Resources::SetAssetRoot({});
        std::filesystem::remove_all(root_);
    }
    void WriteFile(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    std::filesystem::path root_;
};

}  // namespace jjtest
