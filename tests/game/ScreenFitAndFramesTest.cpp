// Screen fitting at three aspects, and the atlas frames of fruits and cup counters.
#include "behaviours/BhvAtlasFrame.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/level/CameraAutoFit.h"
#include "game/level/CanvasAutoFit.h"
#include "game/level/SpriteAutoFIt.h"
#include "game/level/SpriteLandAutoFit.h"
#include "support/EngineFixture.h"
#include "ui/widgets/UIAtlasFrame.h"

namespace {

using namespace engine;

// Steps the screen-fitting components one frame at a time over several resolutions, and calls the
// two atlas-frame components directly. The fitting tests build a camera, two scaled objects and a
// canvas, set the resolution, run a frame and compare sizes, scales and log lines with a table. A
// fit shows only after a frame has run, so the checks come after Frames. The frame tests share one
// atlas and one fallback sprite, loaded in their SetUp, and check which sprite, name and index
// result.
class ScreenFitting : public jjtest::EngineTest {};

TEST_F(ScreenFitting, EachComponentAdaptsTheNineBySixteenLayoutOnce) {
    // The layout is made for 9:16, which is 0.5625. At 1080 x 2160 the aspect is 0.5, so the
    // camera grows by 0.5625 / 0.5 = 1.125, from 9.6 to 10.8, and the background by the same
    // factor in y. At 1200 x 1600 the aspect is 0.75, so the background widens by 0.75 / 0.5625 =
    // 4/3 and the camera keeps 9.6.
    const struct {
        int w, h;
        float ortho;
        Vector3 background;
        float groundX;
        float match;
        const char* line;
    } cases[] = {
        {1080, 1920, 9.6f, {1, 1, 1}, 1, 0, "canvasScaler = 0.5625  screenW = 1080   screenH = 1920"},
        {1080, 2160, 10.8f, {1, 1.125f, 1}, 10, 0, "canvasScaler = 0.5  screenW = 1080   screenH = 2160"},
        {1200, 1600, 9.6f, {4.f / 3.f, 1, 1}, 25, 1, "canvasScaler = 0.75  screenW = 1200   screenH = 1600"},
    };
    for (const auto& c : cases) {
        // Each case builds its objects anew after a reset, so the fit starts from 9.6 and unit
        // scale and not from the previous case's result.
        Engine::Reset();
        Screen::SetResolution(c.w, c.h);
        // The capture has to exist before the components are added, or lines logged while they
        // start would be missed in the count below.
        LogCapture log;
        auto* camGo = GameObject::Create("Main Camera");
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographicSize = 9.6f;
        camGo->AddComponent<CameraAutoFit>();
        auto* bg = GameObject::Create("bg");
        bg->AddComponent<SpriteAutoFIt>();
        auto* ground = GameObject::Create("ground");
        ground->AddComponent<SpriteLandAutoFit>();
        Canvas* canvas = UIFactory::CreateCanvas("HUD", cam);
        // 0.5 is neither of the expected results, 0 and 1, so a component that left the value
        // alone would fail the check.
        canvas->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
        canvas->gameObject()->AddComponent<CanvasAutoFit>();
        Frames(1);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.ortho) << c.w << "x" << c.h;
        EXPECT_NEAR(bg->transform()->localScale().x, c.background.x, 1e-5f);
        EXPECT_NEAR(bg->transform()->localScale().y, c.background.y, 1e-5f);
        EXPECT_NEAR(ground->transform()->localScale().x, c.groundX, 1e-3f);
        EXPECT_EQ(canvas->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match);
        // One line from each of the four fitting components: camera, background, ground and
        // canvas.
        EXPECT_EQ(log.Count(c.line), 4) << c.line;
    }
    // The last case leaves 1200 x 1600 behind, so the 9:16 resolution is put back.
    Screen::SetResolution(1080, 1920);
}

// A desktop window that changes size is a new screen: each component fits again, logs the screen
// it now sees, and the camera goes back to the scene's size on a screen no taller than 9:16.
TEST_F(ScreenFitting, EachComponentFitsAgainWhenTheScreenChanges) {
    // The test starts on the tall screen, so the camera has already been enlarged before the first
    // change of size.
    RenderSystem::Get().UseRecorder(1080, 2160, false);
    auto* camGo = GameObject::Create("Main Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;
    camGo->AddComponent<CameraAutoFit>();
    auto* bg = GameObject::Create("bg");
    bg->AddComponent<SpriteAutoFIt>();
    auto* ground = GameObject::Create("ground");
    ground->AddComponent<SpriteLandAutoFit>();
    Canvas* canvas = UIFactory::CreateCanvas("HUD", cam);
    auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
    canvas->gameObject()->AddComponent<CanvasAutoFit>();
    Frames(1);
    ASSERT_FLOAT_EQ(cam->orthographicSize, 10.8f);

    // Each step starts from an already fitted state, so a factor applied to the previous result
    // would show: going back to 1080 x 2160 must give 10.8 again, not a multiple of some earlier
    // size.
    const struct {
        int w, h;
        float ortho, bgX, bgY, groundX, match;
        const char* line;
    } steps[] = {
        {1200, 1600, 9.6f, 4.f / 3.f, 1, 25, 1, "canvasScaler = 0.75  screenW = 1200   screenH = 1600"},
        {1080, 2160, 10.8f, 1, 1.125f, 10, 0, "canvasScaler = 0.5  screenW = 1080   screenH = 2160"},
        {1080, 1920, 9.6f, 1, 1, 1, 0, "canvasScaler = 0.5625  screenW = 1080   screenH = 1920"},
    };
    for (const auto& s : steps) {
        // A new capture for each step, opened before the resize, so the count of four covers this
        // step alone.
        LogCapture log;
        Screen::SetResolution(s.w, s.h);
        Frames(1);
        EXPECT_FLOAT_EQ(cam->orthographicSize, s.ortho) << s.line;
        EXPECT_NEAR(bg->transform()->localScale().x, s.bgX, 1e-5f) << s.line;
        EXPECT_NEAR(bg->transform()->localScale().y, s.bgY, 1e-5f) << s.line;
        EXPECT_NEAR(ground->transform()->localScale().x, s.groundX, 1e-3f) << s.line;
        // A match of 1 holds the canvas height at 1920 reference pixels. A match of 0 holds the
        // width at 1080 and lets the height follow: 1080 * 2160 / 1080 = 2160 on the tall screen.
        // The height check below relies on this.
        EXPECT_EQ(scaler->matchWidthOrHeight, s.match) << s.line;
        EXPECT_EQ(log.Count(s.line), 4) << s.line;
        // The canvas is placed for the new screen at once: its height in reference pixels.
        EXPECT_NEAR(dynamic_cast<RectTransform*>(canvas->transform())->rect().height,
                    s.match == 1 ? 1920.f : 1080.f * s.h / s.w, 0.5f)
            << s.line;
    }
    // A screen that keeps its size fits nothing again.
    LogCapture quiet;
    Frames(3);
    EXPECT_FALSE(quiet.Contains("canvasScaler = "));
}

class AtlasFrames : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        atlas = SpriteAtlas::Load("atlas/Fruits");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // atlas without checking it again.
        ASSERT_NE(atlas, nullptr) << "the Fruits atlas is built with the game";
        // Taken from another atlas, so a shown fallback cannot be confused with a fruit frame.
        fallback = SpriteAtlas::Load("atlas/Board")->GetSprite("particle_dot");
    }
    std::shared_ptr<SpriteAtlas> atlas;
    std::shared_ptr<Sprite> fallback;
};

TEST_F(AtlasFrames, SpriteFrameClampsItsIndexAndFillsTheTemplate) {
    auto* go = GameObject::Create("fruit");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* frame = go->AddComponent<BhvAtlasFrame>();
    frame->atlas = atlas;
    frame->atlasNameTemplate = "fruit_*";
    frame->SetIndex(203);
    EXPECT_EQ(frame->frameName(), "fruit_203");
    EXPECT_EQ(sprite->sprite, atlas->GetSprite("fruit_203"));
    // Indices are clamped to 0..99999 before the name is built: -3 becomes 0 and gives fruit_0,
    // and 200000 further down becomes 99999.
    frame->SetIndex(-3);
    EXPECT_EQ(frame->index(), 0);
    EXPECT_EQ(frame->frameName(), "fruit_0");
    EXPECT_EQ(sprite->sprite, nullptr);  // no such sprite and no default: nothing shown
    frame->SetIndex(200000);
    EXPECT_EQ(frame->index(), 99999);
    EXPECT_EQ(frame->GetNameFromTemplate(12), "fruit_12");
    // Every star in the template is replaced, not just the first.
    frame->atlasNameTemplate = "a*b*";
    EXPECT_EQ(frame->GetNameFromTemplate(7), "a7b7");

    frame->atlasNameTemplate = "fruit_*";
    frame->defaultSprite = fallback;
    // The return value names the sprite really shown, so a missing fruit_999 gives back the
    // fallback's name and not the one asked for.
    EXPECT_EQ(frame->ResetImageSprite("fruit_999"), fallback->name());
    EXPECT_EQ(sprite->sprite, fallback);
    // Setting a missing name directly leaves the index at 0, not at the 99999 from before;
    // SetIndex below behaves differently and keeps its number.
    EXPECT_EQ(frame->index(), 0);
    frame->SetIndex(999);  // the default is shown, the index still reads back as set
    EXPECT_EQ(frame->index(), 999);
    frame->SetFrameName("fruit_1");
    EXPECT_EQ(sprite->sprite, atlas->GetSprite("fruit_1"));
    frame->SetRandomFrameName();
    // The choice is random, so the test asks only that the name exists in the atlas and that its
    // sprite is the one shown.
    EXPECT_TRUE(atlas->HasSprite(frame->frameName()));
    EXPECT_EQ(sprite->sprite, atlas->GetSprite(frame->frameName()));
}

TEST_F(AtlasFrames, ImageFrameTakesTheSpriteSizeUnlessLocked) {
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    Image* image = UIFactory::CreateImage("pic", canvas->transform(), {0, 0}, {50, 50});
    auto* frame = image->gameObject()->AddComponent<UIAtlasFrame>();
    frame->atlas = atlas;
    frame->atlasNameTemplate = "fruit_*";
    // There is no fruit_7 and no default yet, so the image goes empty while the name and index
    // still follow the request.
    frame->SetIndex(7);
    EXPECT_EQ(frame->frameName, "fruit_7");
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(frame->index(), 7);
    frame->SetIndex(304);
    EXPECT_EQ(image->sprite, atlas->GetSprite("fruit_304"));
    EXPECT_EQ(image->rectTransform()->sizeDelta(), image->nativeSize());
    frame->lockedSize = true;
    // The size is set back to 50 x 50 by hand, because the unlocked change above resized the
    // image; the next frame change must then leave it alone.
    image->rectTransform()->SetSizeDelta({50, 50});
    frame->SetIndex(1);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(50, 50));
    frame->defaultSprite = fallback;
    // Clamped to 99999, whose name is not in the atlas, so the default is shown.
    frame->SetIndex(123456);
    EXPECT_EQ(frame->index(), 99999);
    EXPECT_EQ(image->sprite, fallback);
}

}  // namespace
