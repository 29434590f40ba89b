// A texture from a PNG file holds no pixels until a backend asks, and none after the backend
// holds its upload; pixels of its own (generated or changed) stay.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/RenderTestSupport.h"

using namespace engine;

namespace {

class TextureMemoryTest : public jjtest::RenderTestBase {
protected:
    // A camera of 1 unit half height over a 64 x 64 target and the texture filling it.
    void Show(const std::shared_ptr<Texture>& tex) {
        auto* cam = GameObject::Create("cam");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 1;
        GameObject::Create("s")->AddComponent<SpriteRenderer>(Sprite::Create(tex, 32.f));
    }
};

TEST_F(TextureMemoryTest, FilePixelsAreDecodedWhenDrawnAndDroppedOnceUploaded) {
    auto tex = Texture::Load("atlas/Test");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 64);
    EXPECT_EQ(tex->height(), 32);
    EXPECT_FALSE(tex->pixelsResident());  // the size came from the header

    Show(tex);
    RenderSystem::Get().UseRecorder(64, 64, false);
    Frames(2);
    EXPECT_FALSE(tex->pixelsResident());  // the null backend never needs them

    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(64, 64));
    Frames(1);
    EXPECT_FALSE(tex->pixelsResident());  // uploaded, then dropped
    SDL_Surface* shot = RenderSystem::Get().ReadPixels();
    ASSERT_TRUE(shot);
    const SDL_Color left = jjtest::PixelAt(shot, 16, 32), right = jjtest::PixelAt(shot, 48, 32);
    SDL_FreeSurface(shot);
    EXPECT_GT(left.r, 200);
    EXPECT_GT(right.g, 200);

    // A second backend decodes the file again.
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(64, 64));
    Frames(1);
    shot = RenderSystem::Get().ReadPixels();
    EXPECT_GT(jjtest::PixelAt(shot, 16, 32).r, 200);
    SDL_FreeSurface(shot);

    // Pixels changed by code are the texture's own: the upload keeps them.
    SDL_Surface* px = tex->surface();
    jjtest::Paint(px, 0, 0, 32, 32, Color::Blue());
    tex->MarkDirty();
    Frames(1);
    EXPECT_TRUE(tex->pixelsResident());
    shot = RenderSystem::Get().ReadPixels();
    EXPECT_GT(jjtest::PixelAt(shot, 16, 32).b, 200);
    SDL_FreeSurface(shot);
}

// With a backend that draws pixels, loads decode on worker threads while the scene is built.
TEST_F(TextureMemoryTest, LoadsBesideAPixelBackendDecodeAheadAndDrawTheSame) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(64, 64));
    auto tex = Texture::Load("atlas/Test");
    ASSERT_TRUE(tex);
    Show(tex);
    Frames(1);
    EXPECT_FALSE(tex->pixelsResident());
    SDL_Surface* shot = RenderSystem::Get().ReadPixels();
    ASSERT_TRUE(shot);
    EXPECT_GT(jjtest::PixelAt(shot, 16, 32).r, 200);
    EXPECT_GT(jjtest::PixelAt(shot, 48, 32).g, 200);
    SDL_FreeSurface(shot);
    // A texture dropped while its pixels are still decoding leaves nothing behind (checked by
    // the sanitizer build).
    std::filesystem::copy_file(root_ / "atlas" / "Test.png", root_ / "atlas" / "Copy.png");
    auto copy = Texture::Load("atlas/Copy");
    ASSERT_TRUE(copy);
    copy.reset();
}

// An atlas lives as long as something holds it or one of its sprites; then its texture and the
// backend's upload go. Beside a pixel backend it is uploaded as soon as it is decoded, before
// anything draws it.
TEST_F(TextureMemoryTest, AnAtlasLeavesMemoryWithItsLastSpriteAndUploadsAhead) {
    WriteFile("atlas/Scaled.atlas.json", R"({"image":"Test.png","pixelsPerUnit":32,"sprites":[
        {"name":"red","rect":[0,0,32,32]},{"name":"half","rect":[32,0,32,32],"pixelsPerUnit":16}]})");
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(64, 64));
    auto* sdl = static_cast<SdlBackend*>(RenderSystem::Get().backend());
    std::shared_ptr<Sprite> red, half;
    {
        auto atlas = SpriteAtlas::Load("atlas/Scaled");
        red = atlas->GetSprite("red");
        half = atlas->GetSprite("half");
    }
    ASSERT_TRUE(red && half);
    EXPECT_EQ(red->size(), Vector2(1, 1));
    EXPECT_EQ(half->size(), Vector2(2, 2));  // its own scale
    EXPECT_TRUE(SpriteAtlas::IsLoaded("atlas/Scaled"));
    EXPECT_EQ(SpriteAtlas::Load("atlas/Scaled")->GetSprite("red"), red);  // the same atlas, held by its sprites

    // Nothing draws it, yet the frames after its decoding upload it and the engine stays awake
    // until then.
    for (int i = 0; i < 200 && RenderSystem::Get().pendingPreloads() > 0; ++i) {
        EXPECT_FALSE(Engine::Get().Quiescent());
        Frames(1);
        if (RenderSystem::Get().pendingPreloads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(RenderSystem::Get().pendingPreloads(), 0u);
    EXPECT_EQ(sdl->uploadedTextures(), 1u);
    EXPECT_FALSE(red->texture()->pixelsResident());

    red.reset();
    EXPECT_TRUE(SpriteAtlas::IsLoaded("atlas/Scaled"));
    half.reset();
    EXPECT_FALSE(SpriteAtlas::IsLoaded("atlas/Scaled"));
    EXPECT_EQ(sdl->uploadedTextures(), 0u);
}

TEST_F(TextureMemoryTest, AFileDamagedBehindItsHeaderDrawsTransparentWithALogLine) {
    // A real header, then garbage where the image data should be.
    std::string bytes;
    {
        std::ifstream in(root_ / "atlas" / "Test.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes.resize(40);
    bytes += std::string(200, '\x55');
    WriteFile("broken.png", bytes);
    auto tex = Texture::Load("broken");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 64);
    LogCapture log;
    SDL_Surface* s = tex->surface();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 64);
    EXPECT_EQ(jjtest::PixelAt(s, 10, 10).a, 0);
    EXPECT_TRUE(log.Contains("Texture: cannot decode", LogLevel::Warning));

    WriteFile("notapng.png", "just text");
    EXPECT_EQ(Texture::Load("notapng"), nullptr);
}

}  // namespace

// Every kind of picture decodes to RGBA32 with its colours, whether its pixels are taken over as
// they come (an RGBA PNG) or converted (RGB, palette, a BMP): from a file, lazily or at once, and
// from memory.
TEST_F(TextureMemoryTest, PicturesOfEveryKindDecodeToRgbaWithTheirColours) {
    const SDL_Color colours[4] = {{250, 10, 10, 255}, {10, 240, 10, 255}, {10, 10, 230, 255}, {200, 200, 20, 255}};
    struct Case {
        const char* name;
        Uint32 format;
        bool bmp;
    };
    const Case cases[] = {
        {"rgba.png", SDL_PIXELFORMAT_RGBA32, false},
        {"rgb.png", SDL_PIXELFORMAT_RGB24, false},
        {"palette.png", SDL_PIXELFORMAT_INDEX8, false},
        {"rgb.bmp", SDL_PIXELFORMAT_BGR24, true},
    };
    const std::string dir = ::testing::TempDir();
    for (const Case& c : cases) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, SDL_BITSPERPIXEL(c.format), c.format);
        ASSERT_TRUE(src) << c.name;
        if (c.format == SDL_PIXELFORMAT_INDEX8) SDL_SetPaletteColors(src->format->palette, colours, 0, 4);
        for (int x = 0; x < 4; ++x) {
            const SDL_Rect px{x, 0, 1, 1};
            SDL_FillRect(src, &px,
                         c.format == SDL_PIXELFORMAT_INDEX8
                             ? static_cast<Uint32>(x)
                             : SDL_MapRGBA(src->format, colours[x].r, colours[x].g, colours[x].b, colours[x].a));
        }
        const std::string file = dir + "jj-kind-" + c.name;
        ASSERT_EQ(c.bmp ? SDL_SaveBMP(src, file.c_str()) : IMG_SavePNG(src, file.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(src);

        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::shared_ptr<Texture> loads[] = {Texture::LoadFile(file), Texture::FromMemory(bytes.data(), bytes.size(), c.name)};
        for (const auto& tex : loads) {
            ASSERT_TRUE(tex) << c.name;
            SDL_Surface* s = tex->surface();
            ASSERT_TRUE(s) << c.name;
            EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32)) << c.name;
            for (int x = 0; x < 4; ++x) {
                const SDL_Color got = jjtest::PixelAt(s, x, 0);
                EXPECT_EQ(got.r, colours[x].r) << c.name << " x " << x;
                EXPECT_EQ(got.g, colours[x].g) << c.name << " x " << x;
                EXPECT_EQ(got.b, colours[x].b) << c.name << " x " << x;
                EXPECT_EQ(got.a, 255) << c.name << " x " << x;
            }
        }
        std::remove(file.c_str());
    }
}
