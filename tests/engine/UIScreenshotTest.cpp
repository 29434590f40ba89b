/*
 * Builds one populated UI panel in a 540 x 960 window, saves a frame of it as a PNG and checks a
 * few pixels. The widgets sit on a camera canvas; three frames run first, and the screenshot
 * requested after them is taken during one more. The picture is then loaded back from disk, so the
 * checks read what was really written. Sample points are given in canvas units and converted to
 * image pixels, which ties them to the positions used to build the panel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/RenderTestSupport.h"
#include "engine/UITestSupport.h"

using namespace engine;

namespace {

class UIScreenshotTest : public jjtest::UITest {};

// A test panel in a real window (run under Xvfb; see OpenPictureSurface): a Chinese title, a red span, a bar filled to
// 0.6, a slider, two buttons and a scroll list. The picture is kept for a person to look at.
TEST_F(UIScreenshotTest, PanelInAWindow) {
    // A non-empty string is the reason no window could be opened; the test then ends here as
    // skipped, with that reason, instead of failing.
    if (const std::string why = jjtest::OpenPictureSurface(540, 960); !why.empty()) GTEST_SKIP() << why;

    Camera* cam = MakeCamera();
    cam->backgroundColor = Color::FromBytes(40, 60, 90);
    Canvas* canvas = UIFactory::CreateCanvas("Canvas", cam);
    RectTransform* root = canvas->rectTransform();
    Image* panel = UIFactory::CreateImage("Panel", root, {0, 0}, {960, 1600}, Color::FromBytes(250, 246, 238));
    Transform* p = panel->transform();
    Text* title = UIFactory::CreateText("Title", p, "<b>健康小贴士</b>", {0, 690}, {900, 110}, 72);
    title->alignment = TextAnchor::MiddleCenter;
    title->gameObject()->AddComponent<Shadow>()->effectDistance = {3, -3};
    Text* body = UIFactory::CreateText("Body", p,
                                       "您当前为未成年账号，已被纳入防沉迷系统。20:00 至 21:00 以外为"
                                       "<color=red>健康保护时段</color>，请合理安排时间。",
                                       {0, 480}, {860, 260}, 44);
    body->lineSpacing = 1.1f;

    Image* barBack = UIFactory::CreateImage("BarBack", p, {0, 260}, {800, 60}, Color::FromBytes(210, 210, 210));
    Image* bar = UIFactory::CreateImage("Bar", barBack->transform(), {0, 0}, {800, 60}, Color::FromBytes(60, 190, 90));
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.6f);
    Text* pct = UIFactory::CreateText("Pct", barBack->transform(), "60%", {0, 0}, {800, 60}, 40, Color::White());
    pct->alignment = TextAnchor::MiddleCenter;
    pct->gameObject()->AddComponent<Outline>()->SetEffectColor({0, 0, 0, 0.6f});

    Slider* slider = UIFactory::CreateSlider("Volume", p, {0, 130}, {800, 70});
    slider->SetValue(0.3f);

    Button* ok = UIFactory::CreateButton("btnOk", p, "确定", {-220, -10}, {360, 120}, Color::FromBytes(80, 160, 255));
    Button* quit = UIFactory::CreateButton("btnQuit", p, "退出游戏", {220, -10}, {360, 120}, Color::FromBytes(255, 140, 90));
    for (Button* b : {ok, quit}) b->gameObject()->GetComponentInChildren<Text>()->SetColor(Color::White());

    LoopScrollRect* list = UIFactory::CreateLoopList("List", p, {0, -420}, {860, 560}, 96);
    class Row : public Component {
    public:
        JJ_COPYABLE(Row)
        Row() = default;
        Row(const Row& o) : Component(o) {}
        void Awake() override {
            // The handler captures this, so each row must register its own in Awake. The index
            // counts from zero: i = 3 is labelled as question 4 and, being odd, takes the apple
            // text.
            RegisterHandlerOf<int>("ScrollCellIndex", [this](int i) {
                gameObject()->GetComponentInChildren<Text>()->SetText("第" + std::to_string(i + 1) + "题  " +
                                                                      (i % 2 ? "苹果 apple" : "<color=#2a7fff>葡萄</color> grape"));
            });
        }
    };
    list->cellTemplate->AddComponent<Row>();
    list->totalCount = 40;
    list->RefillCells(3);

    Frames(3);
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "ui_panel.png").string();
    RenderSystem::Get().RequestScreenshot(file);
    Frames(1);
    // The file stays on disk between runs, so this check must pass before loading, or an older
    // picture could be tested.
    ASSERT_EQ(RenderSystem::Get().lastScreenshot(), file);

    // The pixels: the bar is green up to 60 % and grey beyond; somewhere in the body text is red.
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    // The test owns this converted copy. EXPECT checks do not return early, so a failed pixel
    // check still reaches the final free.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    const float k = static_cast<float>(s->w) / 1080.f;  // window pixels per canvas unit
    auto at = [&](float cx, float cy) {  // canvas units from the screen centre, y up
        return jjtest::PixelAt(s, static_cast<int>(s->w / 2 + cx * k), static_cast<int>(s->h / 2 - cy * k));
    };
    // The bar runs from -400 to 400, so a 0.6 fill ends at x = 80. The samples sit on either side
    // of that, at -160 and 320, and y = 280 lies within the bar's 230 to 290. With k = 0.5 the
    // first lands on pixel (190, 340).
    const SDL_Color filled = at(-400 + 800 * 0.3f, 260 + 20), empty = at(-400 + 800 * 0.9f, 260 + 20);
    EXPECT_GT(filled.g, 150);
    EXPECT_LT(filled.r, 120);
    EXPECT_NEAR(empty.r, 210, 12);
    EXPECT_NEAR(empty.g, 210, 12);
    int red = 0;
    // The body text is centred at y = 480 and 260 high, so it covers 350 to 610; in a 960-high
    // image those are rows 175 to 305.
    for (int y = static_cast<int>(s->h / 2 - 610 * k); y < static_cast<int>(s->h / 2 - 350 * k); ++y) {
        for (int x = 0; x < s->w; ++x) {
            const SDL_Color c = jjtest::PixelAt(s, x, y);
            // The panel's own colour is also above 200 in red, so green and blue have to be low as
            // well.
            if (c.r > 200 && c.g < 80 && c.b < 80) ++red;
        }
    }
    EXPECT_GT(red, 50);
    SDL_FreeSurface(s);
}

}  // namespace
