#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/RenderTestSupport.h"

using namespace engine;

namespace {

class SpriteTest : public jjtest::RenderTestBase {
protected:
    void TearDown() override {
        SpriteAtlas::ClearCache();
        RenderTestBase::TearDown();
    }
    Camera* MakeCamera(float size) {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        cam->backgroundColor = Color::Blue();
        return cam;
    }
    // w x h, blue but for a red band from x and a green one after it, each `band` wide.
    static std::shared_ptr<Texture> RedThenGreen(int w, int h, int x, int band) {
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!pic) return nullptr;
        jjtest::Paint(pic, 0, 0, w, h, Color::Blue());
        jjtest::Paint(pic, x, 0, band, h, Color::Red());
        jjtest::Paint(pic, x + band, 0, band, h, Color::Green());
        auto tex = Texture::FromSurface(pic, "bands");
        SDL_FreeSurface(pic);
        return tex;
    }
    struct ColourProbe {
        float x, y;  // world units, 10 pixels each, from the middle of the picture
        bool red;    // else green
    };
    // The offscreen picture (side x side pixels) shows red or green at each probe.
    static void ExpectRedOrGreen(int side, std::initializer_list<ColourProbe> probes) {
        SDL_Surface* s = RenderSystem::Get().ReadPixels();
        ASSERT_TRUE(s);
        for (const ColourProbe& p : probes) {
            const SDL_Color c = jjtest::PixelAt(s, int(side / 2 + p.x * 10), int(side / 2 - p.y * 10));
            EXPECT_EQ(c.r, p.red ? 255 : 0) << p.x << "," << p.y;
            EXPECT_EQ(c.g, p.red ? 0 : 255) << p.x << "," << p.y;
            EXPECT_EQ(c.b, 0) << p.x << "," << p.y;
        }
        SDL_FreeSurface(s);
    }
    SpriteRenderer* MakeSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 pos, int order) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>(std::move(sprite));
        sr->sortingOrder = order;
        return sr;
    }
};

TEST_F(SpriteTest, AtlasFindsSpritesByName) {
    auto atlas = SpriteAtlas::Load("atlas/Test");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 2u);
    EXPECT_EQ(SpriteAtlas::Load("atlas/Test"), atlas);  // loaded once
    auto green = atlas->GetSprite("green");
    ASSERT_TRUE(green);
    EXPECT_EQ(green->rect(), (Rect{32, 0, 32, 32}));
    EXPECT_EQ(green->pivot(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(green->pixelsPerUnit(), 32);
    EXPECT_EQ(green->size(), Vector2(1, 1));
    EXPECT_TRUE(green->hasBorder());
    EXPECT_EQ(green->texture(), atlas->texture());
    EXPECT_EQ(green->uvRect(), (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(Sprite::Load("atlas/Test/red"), atlas->GetSprite("red"));

    LogCapture log;
    EXPECT_EQ(atlas->GetSprite("blue"), nullptr);
    EXPECT_TRUE(log.Contains("has no sprite blue", LogLevel::Warning));
    EXPECT_TRUE(SpriteAtlas::Load("atlas/Missing")->isPlaceholder());
    EXPECT_TRUE(log.Contains("no atlas at atlas/Missing"));
}

TEST_F(SpriteTest, BadAtlasEntriesAreSkippedAndBadFilesRefused) {
    WriteFile("atlas/Mixed.atlas.json",
              R"({"image":"Test.png","sprites":[
                  {"name":"ok","rect":[0,0,16,16]},
                  {"name":"outside","rect":[60,0,16,16]},
                  {"name":"short","rect":[0,0,16]},
                  {"rect":[0,0,4,4]},
                  {"name":"ok","rect":[4,4,4,4]},
                  {"name":"fatBorder","rect":[0,0,16,16],"border":[10,0,10,0]}]})");
    WriteFile("atlas/Escape.atlas.json", R"({"image":"../secret.png","sprites":[]})");
    WriteFile("atlas/Broken.atlas.json", R"({"image":"Test.png","sprites":[)");
    WriteFile("atlas/NoImage.atlas.json", R"({"image":"Nope.png","sprites":[]})");
    LogCapture log;
    auto mixed = SpriteAtlas::Load("atlas/Mixed");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->spriteCount(), 2u);
    EXPECT_TRUE(mixed->HasSprite("ok"));
    EXPECT_EQ(mixed->GetSprite("ok")->rect(), (Rect{0, 0, 16, 16}));  // the first of a repeated name
    EXPECT_FALSE(mixed->GetSprite("fatBorder")->hasBorder());        // kept, border dropped
    EXPECT_EQ(mixed->GetSprite("ok")->pixelsPerUnit(), 100.f);
    EXPECT_TRUE(log.Contains("rect lies outside"));
    EXPECT_TRUE(log.Contains("short has no valid rect"));
    // Refused files stand as placeholders.
    EXPECT_TRUE(SpriteAtlas::Load("atlas/Escape")->isPlaceholder());
    EXPECT_TRUE(log.Contains("bad image name"));
    EXPECT_TRUE(SpriteAtlas::Load("atlas/Broken")->isPlaceholder());
    EXPECT_TRUE(log.Contains("not valid JSON"));
    EXPECT_TRUE(SpriteAtlas::Load("atlas/NoImage")->isPlaceholder());
    EXPECT_TRUE(SpriteAtlas::Load("../atlas/Test")->isPlaceholder());
}

// Each sprite gets its own colour so the recorded draws tell which is which.
TEST_F(SpriteTest, SortingOrderThenDepthThenRegistration) {
    auto& rec = RenderSystem::Get().UseRecorder(1080, 1920);
    MakeCamera(9.6f);
    auto red = SpriteAtlas::Load("atlas/Test")->GetSprite("red");
    struct Item {
        const char* name;
        int order;
        float z;
    };
    const Item items[] = {{"front", 5, 0}, {"back", -3, 0}, {"mid_far", 1, 2}, {"mid_near", 1, -1},
                          {"mid_near_later", 1, -1}, {"hidden_behind", 0, -20}};
    std::vector<SpriteRenderer*> srs;
    for (std::size_t i = 0; i < std::size(items); ++i) {
        auto* sr = MakeSprite(items[i].name, red, {0, 0, items[i].z}, items[i].order);
        sr->color = Color(static_cast<float>(i + 1) / 10.f, 0, 0, 1);
        srs.push_back(sr);
    }
    Frames(1);
    std::vector<int> drawn;
    for (const auto& d : rec.draws()) {
        ASSERT_EQ(d.vertices.size() % 6, 0u);
        for (std::size_t q = 0; q < d.vertices.size(); q += 6) drawn.push_back(std::lround(d.vertices[q].color.r / 25.5));
    }
    // back(2), mid_far(3), mid_near(4), mid_near_later(5), front(1); the one behind the camera is culled.
    EXPECT_EQ(drawn, (std::vector<int>{2, 3, 4, 5, 1}));
    EXPECT_EQ(rec.drawCalls(), 1);  // one texture, one blend mode: one batch
    ASSERT_EQ(rec.clears().size(), 1u);
    EXPECT_EQ(rec.clears()[0], Color::Blue());

    // Disabled and inactive renderers are not drawn; re-enabling brings them back.
    srs[0]->SetEnabled(false);
    srs[1]->gameObject()->SetActive(false);
    Frames(1);
    int quads = 0;
    for (const auto& d : rec.draws()) quads += static_cast<int>(d.vertices.size() / 6);
    EXPECT_EQ(quads, 3);
    srs[0]->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(RenderSystem::Get().lastFrame().renderables, 4);
}

TEST_F(SpriteTest, DrawsPixelsWhereTheCameraSays) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(108, 192));
    MakeCamera(9.6f);  // 10 pixels per world unit
    auto atlas = SpriteAtlas::Load("atlas/Test");
    // red: 1 x 1 unit centred at (2, 3); green: pivot bottom-left at (-3, -4), scaled 2x, half alpha.
    MakeSprite("red", atlas->GetSprite("red"), {2, 3, 0}, 0);
    auto* green = MakeSprite("green", atlas->GetSprite("green"), {-3, -4, 0}, 1);
    green->transform()->SetLocalScale({2, 2, 1});
    green->color = Color(1, 1, 1, 0.5f);
    auto* flipped = MakeSprite("flipped", Sprite::Create(atlas->texture(), 32), {0, -8, 0}, 2);
    flipped->flipX = true;  // 2 x 1 units: green on the left, red on the right once flipped
    Frames(1);
    SDL_Surface* s = RenderSystem::Get().ReadPixels();
    ASSERT_TRUE(s);
    auto at = [&](float wx, float wy) { return jjtest::PixelAt(s, int(54 + wx * 10), int(96 - wy * 10)); };
    SDL_Color c = at(2, 3);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 0);
    c = at(1.2f, 3);  // just outside the red square: background
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.b, 255);
    c = at(-2, -3);  // inside the scaled green square, half over blue
    EXPECT_NEAR(c.g, 128, 3);
    EXPECT_NEAR(c.b, 127, 3);
    c = at(-1.5f, -5);  // below the green square's pivot: background
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(at(-0.5f, -8).g, 255);
    EXPECT_EQ(at(0.5f, -8).r, 255);
    SDL_FreeSurface(s);
}

// Atlases are cut to what they hold, so their sides are any size: on SDL's software renderer (the
// offscreen one here) a turned sprite (triangles) and a straight one (the blitter) from such a
// texture both show their own colours where they should.
TEST_F(SpriteTest, APictureOfAnySizeDrawsWholeStraightAndTurned) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(200, 200));
    MakeCamera(10);  // 10 pixels per world unit
    auto tex = RedThenGreen(90, 30, 0, 45);
    ASSERT_TRUE(tex);
    tex->filterMode = FilterMode::Point;
    // 9 x 3 units each: one straight at the top, one turned a quarter at the bottom left.
    MakeSprite("straight", Sprite::Create(tex, 10), {0, 5, 0}, 0);
    auto* turned = MakeSprite("turned", Sprite::Create(tex, 10), {-5, -4, 0}, 1);
    turned->transform()->SetLocalEulerAngles({0, 0, 90});  // a quarter anticlockwise: red end down
    Frames(1);
    ExpectRedOrGreen(200, {{-4, 5, true}, {-1, 5.5f, true}, {1, 4.5f, false}, {4, 5, false},
                           {-5, -1, false}, {-5.5f, -3, false}, {-4.5f, -5, true}, {-5, -8, true}});
}

// SDL's software triangle filler overflows on a large triangle far into a large texture (a
// background from a theme's atlas, turned or shaded): rows of wrong texels, or a crash. Such a
// sprite is drawn in pieces and shows its own colours.
TEST_F(SpriteTest, ALargeTurnedSpriteFromFarIntoALargeTextureDrawsRight) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(1080, 1080));
    MakeCamera(54);  // 10 pixels per world unit
    auto tex = RedThenGreen(2048, 2048, 1500, 274);
    ASSERT_TRUE(tex);
    // 548 texels across, drawn 100 units (1000 pixels) wide, turned 20 degrees anticlockwise.
    auto* big = MakeSprite("big", Sprite::Create(tex, Rect{1500, 1500, 548, 548}, {0.5f, 0.5f}, 5.48f), {0, 0, 0}, 0);
    big->transform()->SetLocalEulerAngles({0, 0, 20});
    Frames(1);
    ExpectRedOrGreen(1080, {{-23.5f, -8.5f, true}, {-47.9f, 14.5f, true}, {-38.5f, 17.9f, true},
                            {23.5f, 8.5f, false}, {47.9f, -14.5f, false}, {38.5f, -17.9f, false}});
}

TEST_F(SpriteTest, SlicedSpriteKeepsItsCorners) {
    RenderSystem::Get().UseRecorder(1080, 1920);
    MakeCamera(9.6f);
    auto* sr = MakeSprite("panel", SpriteAtlas::Load("atlas/Test")->GetSprite("green"), {0, 0, 0}, 0);
    sr->drawMode = SpriteRenderer::DrawMode::Sliced;
    sr->size = {4, 2};
    Frames(1);
    auto& rec = static_cast<RecordingBackend&>(*RenderSystem::Get().backend());
    ASSERT_EQ(rec.draws().size(), 1u);
    const auto& v = rec.draws()[0].vertices;
    EXPECT_EQ(v.size(), 54u);  // nine cells
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : v) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_NEAR(maxX - minX, 400.f, 0.01f);  // 4 units at 100 pixels per unit
    const Rect b = sr->bounds();
    EXPECT_EQ(b, (Rect{0, 0, 4, 2}));
}

TEST_F(SpriteTest, ClipRectsNestAndScreenshotsAreWritten) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(64, 64));
    RenderBackend& b = *RenderSystem::Get().backend();
    b.BeginFrame();
    b.Clear(Color::Black());
    {
        RenderContext ctx(b);
        ctx.PushClip({0, 0, 32, 64});
        ctx.PushClip({16, 0, 48, 32});  // intersection: x 16..32, y 0..32
        ctx.FillRect({0, 0, 64, 64}, Color::Red());
        ctx.PopClip();
        ctx.PopClip();
        ctx.FillRect({0, 48, 8, 8}, Color::Green());
    }
    SDL_Surface* s = b.ReadPixels();
    EXPECT_EQ(jjtest::PixelAt(s, 20, 10).r, 255);
    EXPECT_EQ(jjtest::PixelAt(s, 10, 10).r, 0);
    EXPECT_EQ(jjtest::PixelAt(s, 20, 40).r, 0);
    EXPECT_EQ(jjtest::PixelAt(s, 40, 10).r, 0);
    EXPECT_EQ(jjtest::PixelAt(s, 4, 52).g, 255);
    SDL_FreeSurface(s);

    const auto file = (root_ / "shot.png").string();
    RenderSystem::Get().RequestScreenshot(file);
    Frames(1);
    EXPECT_EQ(RenderSystem::Get().lastScreenshot(), file);
    auto tex = Texture::LoadFile(file);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 64);

    // Without pixels the request is dropped with a line, not a crash.
    RenderSystem::Get().UseRecorder(10, 10);
    LogCapture log;
    RenderSystem::Get().RequestScreenshot(file + "2");
    Frames(1);
    EXPECT_TRUE(log.Contains("has no pixels"));
    EXPECT_FALSE(std::filesystem::exists(file + "2"));
}

TEST_F(SpriteTest, TexturesSurviveBackendChangesAndUpdates) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(16, 16));
    MakeCamera(8);  // 1 pixel per unit
    auto tex = Texture::Solid(Color::Red(), 16, 16);
    auto* sr = MakeSprite("s", Sprite::Create(tex, 1), {0, 0, 0}, 0);
    Frames(1);
    auto* sdl = static_cast<SdlBackend*>(RenderSystem::Get().backend());
    EXPECT_EQ(sdl->uploadedTextures(), 1u);
    // New pixels upload again.
    SDL_FillRect(tex->surface(), nullptr, SDL_MapRGBA(tex->surface()->format, 0, 255, 0, 255));
    tex->MarkDirty();
    Frames(1);
    SDL_Surface* s = RenderSystem::Get().ReadPixels();
    EXPECT_EQ(jjtest::PixelAt(s, 8, 8).g, 255);
    SDL_FreeSurface(s);
    // A texture that dies is dropped by the backend.
    sr->sprite.reset();
    tex.reset();
    EXPECT_EQ(sdl->uploadedTextures(), 0u);
    // A new backend uploads on its own.
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(16, 16));
    sr->sprite = Sprite::Create(Texture::Solid(Color::Blue(), 4, 4), 1);
    Frames(1);
    s = RenderSystem::Get().ReadPixels();
    EXPECT_EQ(jjtest::PixelAt(s, 8, 8).b, 255);
    SDL_FreeSurface(s);
}

}  // namespace
