// A popup of the real UI art drawn offscreen at 1080 x 1920 half-way through its opening: the
// panel at 0.85 of its size and the whole popup at half opacity. The picture is written to
// $JJ_SCREENSHOT_DIR (else the temp folder) as window_popup_mid.png for a look.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/RenderTestSupport.h"
#include "ui/framework/WindowTestSupport.h"

using namespace engine;

namespace {

class WindowScreenshotTest : public jjtest::WindowTest {
protected:
    static std::filesystem::path ShotDir() {
        if (const char* d = std::getenv("JJ_SCREENSHOT_DIR"); d && *d) return d;
        return std::filesystem::temp_directory_path();
    }
    // Draws the next frame into `name` and reads the picture back.
    SDL_Surface* Shoot(const std::string& name) {
        const std::string file = (ShotDir() / name).string();
        RenderSystem::Get().RequestScreenshot(file);
        Frames(1);
        EXPECT_EQ(RenderSystem::Get().lastScreenshot(), file);
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return s;
    }
    // Screen point (bottom-left origin) to picture pixel (top-left origin).
    static SDL_Color At(SDL_Surface* s, int x, int y) { return jjtest::PixelAt(s, x, 1919 - y); }

    Button* ArtButton(const std::string& name, Transform* parent, const std::string& label, Vector2 pos,
                      const std::shared_ptr<Sprite>& sprite) {
        Button* b = UIFactory::CreateButton(name, parent, label, pos, {300, 128});
        auto* img = b->gameObject()->GetComponent<Image>();
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
        auto* text = b->transform()->Find("Text")->gameObject()->GetComponent<Text>();
        text->SetColor(Color::White());
        text->gameObject()->AddComponent<Outline>()->SetEffectColor(Color(0.1f, 0.2f, 0.1f, 0.8f));
        return b;
    }
};

TEST_F(WindowScreenshotTest, APopupHalfWayThroughItsOpeningIsSmallerAndHalfSeeThrough) {
    ASSERT_TRUE(RenderSystem::Get().UseOffscreen(1080, 1920));
    auto ui = SpriteAtlas::Load("atlas/UI");
    ASSERT_TRUE(ui) << "the UI atlas is built with the project (assets-gen/atlas/UI)";
    // Every tween here runs at an even pace, so half the time is half the way.
    Tweens::SetDefaultEase(Ease::Linear);

    UIManager* m = MakeManager([&](GameObject* windows, UIManager&) {
        GameObject* hud = MakeWindow("UIGame", windows->transform());
        hud->AddComponent<Image>()->SetColor(Color::FromBytes(120, 190, 230));
        UIFactory::CreateImage("HudBar", hud->transform(), {0, 860}, {1000, 140}, Color::White(),
                               ui->GetSprite("panel_hud"));
    });

    // The popup: a backdrop, and a panel with a ribbon title, stars, an inset and two buttons.
    GameObject* popup = MakeWindow("UIPassLvPopUp", m->transform());
    popup->SetActive(false);
    Image* dark = UIFactory::CreateImage("Dark", popup->transform(), {0, 0}, {0, 0}, Color(0, 0, 0, 0.6f));
    dark->rectTransform()->Stretch();
    Image* panel = UIFactory::CreateImage("Panel", popup->transform(), {0, 0}, {800, 900}, Color::White(),
                                          ui->GetSprite("panel_light"));
    Transform* p = panel->transform();
    UIFactory::CreateImage("Ribbon", p, {0, 430}, {760, 150}, Color::White(), ui->GetSprite("panel_ribbon"));
    Text* title = UIFactory::CreateText("Title", p, "Level 3", {0, 440}, {600, 100}, 64, Color::White());
    title->alignment = TextAnchor::MiddleCenter;
    title->gameObject()->AddComponent<Outline>()->SetEffectColor(Color(0.5f, 0.15f, 0.1f, 0.9f));
    for (int i = 0; i < 3; ++i) {
        UIFactory::CreateImage("Star" + std::to_string(i), p, {-200.f + 200.f * i, i == 1 ? 260.f : 230.f},
                               {160, 160}, Color::White(), ui->GetSprite(i < 2 ? "star_lit" : "star_unlit"));
    }
    Text* score = UIFactory::CreateText("Score", p, "Score 2480", {0, 110}, {600, 80}, 52,
                                        Color::FromBytes(90, 60, 40));
    score->alignment = TextAnchor::MiddleCenter;
    UIFactory::CreateImage("Inset", p, {0, -160}, {560, 120}, Color::White(), ui->GetSprite("panel_inset"));
    ArtButton("btnHome", p, "Home", {-180, -340}, ui->GetSprite("button_orange"));
    ArtButton("btnNext", p, "Next", {180, -340}, ui->GetSprite("button_green"));
    auto* pop = popup->AddComponent<UIPopAnimate>();
    pop->content = p;
    pop->darkImage = dark;
    pop->easePopIn = Ease::Linear;
    pop->isAutoEndAnimate = false;
    popup->SetActive(true);  // opens by itself

    Frames(14);
    SDL_Surface* mid = Shoot("window_popup_mid.png");  // the 15th frame: 0.25 s of 0.5 s
    ASSERT_TRUE(mid);
    EXPECT_NEAR(p->localScale().x, 0.85f, 1e-4f);
    EXPECT_NEAR(pop->canvasGroup->alpha(), 0.5f, 1e-4f);

    RunFor(0.3);
    SDL_Surface* full = Shoot("window_popup_open.png");
    ASSERT_TRUE(full);
    EXPECT_NEAR(p->localScale().x, 1.f, 1e-5f);

    // The panel's left edge: at 540 - 400 when open, 540 - 340 half-way.
    const int y = 960;
    const auto differs = [](SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
    };
    const auto edge = [&](SDL_Surface* s) {
        const SDL_Color outside = At(s, 20, y);
        for (int x = 20; x < 540; ++x) {
            if (differs(At(s, x, y), outside)) return x;
        }
        return -1;
    };
    EXPECT_NEAR(edge(full), 140, 4);
    EXPECT_NEAR(edge(mid), 200, 4);

    // Half faded: in the middle of the panel the picture is half the open panel and half what
    // lies under the popup (the backdrop there is faded as well).
    const SDL_Color under = At(mid, 20, y);
    const SDL_Color panelOpen = At(full, 540, y);
    const SDL_Color seen = At(mid, 540, y);
    EXPECT_NEAR(seen.r, (panelOpen.r + under.r) / 2, 10);
    EXPECT_NEAR(seen.g, (panelOpen.g + under.g) / 2, 10);
    EXPECT_NEAR(seen.b, (panelOpen.b + under.b) / 2, 10);
    // The backdrop darkens the screen by 0.6 x 0.5 x 0.5 half-way (its own fade, inside the group's).
    const SDL_Color hud = At(mid, 20, 300);
    EXPECT_NEAR(hud.b, 230 * (1 - 0.15), 6);
    SDL_FreeSurface(mid);
    SDL_FreeSurface(full);
}

}  // namespace
