// The game scene on every screen shape: built at a size, or built at 540 x 960 and then resized
// (the desktop window's refit), every HUD element, cup counter, prop button, the passed popup's
// "btnNext" and the popups' panels lie inside the screen, the HUD stays off the jar in every
// theme, and a tap at a fruit's drawn position lands on that fruit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/App.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/MyRandom.h"
#include "support/EngineFixture.h"
#include "engine/core/ProcessState.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/UIGame.h"
#include "ui/screens/GamePause.h"
#include "ui/screens/UIPassLvPopUp.h"
#include "ui/screens/UIPausePopUp.h"
#include "ui/screens/UIUserSetting.h"

namespace {

using namespace engine;

// Turns world positions of the board and the HUD into pixel boxes and judges the layout by whether
// those boxes stay on the screen and off each other. StartGame clears the saved data and loads the
// game scene at a given size; CheckLayout then measures the HUD against the jar, and CheckScreen
// adds a real tap, the bomb glow and the popups. Both tests walk the same table of sizes, one
// building the scene at each size and the other resizing a finished scene. CheckScreen uses up
// fruit and opens windows, so it comes last for each game.
struct Box {
    float x0, y0, x1, y1;
    // Half a pixel of slack absorbs rounding in the projection: an edge at -0.4 still counts as
    // inside, one at -0.6 does not.
    bool Inside(float w, float h) const { return x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f; }
    // The comparisons are strict, so boxes that only share an edge do not overlap: one ending at y
    // = 100 and one starting at y = 100 are apart.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// The box starts inside out at +/-1e9, so the first point sets all four sides. Pass at least one
// point: the untouched box would still satisfy Inside.
Box ScreenBox(const std::vector<Vector3>& world, const Camera& cam) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vector3& p : world) {
        const Vector3 s = cam.WorldToScreenPoint(p);
        b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
    }
    return b;
}

// Measures an element by its four world corners. The cast result is used unchecked, so the object
// must have a RectTransform.
Box ScreenBox(const GameObject& ui, const Camera& cam) {
    Vector3 c[4];
    dynamic_cast<const RectTransform*>(ui.transform())->GetWorldCorners(c);
    return ScreenBox({c[0], c[1], c[2], c[3]}, cam);
}

class ScreenShapes : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's saved
        // data.
        dir = std::filesystem::temp_directory_path() / ("jj-shapes-" + std::to_string(::getpid()));
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Shutdown();
        // The saved data is closed before its folder is deleted.
        Prefs::Close();
        std::filesystem::remove_all(dir);
        Prefabs::ForgetLoaded();
    }
    // A fresh game on a screen of w x h, past its task tip.
    void StartGame(int w, int h) {
        // The tests call this once per size within one process, so state kept outside the engine
        // is reset, and the saved data is closed, deleted and reopened empty. Without that, a game
        // would inherit the level and progress of the size before it.
        ResetProcessState();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(AudioMode::Silent);
        // A fixed seed makes the random choices repeat from run to run, so a failure at one size
        // can be reproduced.
        VellUtils::MyRandom::SetSeed(11);
        // The screen size is set before the scene loads, so the scene is built for it and not
        // refitted afterwards.
        RenderSystem::Get().UseRecorder(w, h, false);
        input = new QueuedPointerSource;
        // The input system takes ownership of the source; `input` stays a plain pointer for
        // queuing taps and is replaced by the next StartGame.
        Engine::Get().System<InputSystem>().SetSource(std::unique_ptr<PointerEventSource>(input));
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        Frames(1);
        RunFor(3.5);
    }
    // A missing part is recorded as a failure and returned as null, which the loop over the parts
    // in CheckLayout skips.
    GameObject* HudPart(const char* name) {
        Transform* hud = UIManager::Instance->transform()->Find("UIGameHud");
        Transform* t = hud ? hud->Find(name) : nullptr;
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject() : nullptr;
    }
    // The jar: its cavity's corners, widened by the glass.
    Box JarBox(const Camera& cam) {
        Transform* border = NodeRecordCtrl::I().borderRoot->transform();
        std::vector<Vector3> pts;
        for (const char* n : {"pointLD", "pointLU", "pointRD", "pointRU"}) pts.push_back(border->Find(n)->position());
        Box b = ScreenBox(pts, cam);
        // Converts 0.15 world units to pixels. The orthographic size is half the view's height, so
        // a screen 960 high with a size of 9.6 has 960 / 19.2 = 50 pixels per unit, and the glass
        // adds 7.5 pixels on each side.
        const float glass = 0.15f * static_cast<float>(Screen::height()) / (2 * cam.orthographicSize);
        return {b.x0 - glass, b.y0 - glass, b.x1 + glass, b.y1 + glass};
    }

    // The board and the HUD of the level on screen; `what` names the case in failures.
    void CheckLayout(const std::string& what) {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        const Camera& cam = *Camera::main();
        const Box jar = JarBox(cam);
        EXPECT_TRUE(jar.Inside(w, h)) << what << ": the jar " << jar << " is cut off";
        std::vector<GameObject*> parts;
        for (const char* n : {"topPanel", "btnHeader", "scoreFrame", "imgScorePg", "trsScoreStarRoot", "bottomPanel",
                              "btnPosition", "btnBomb", "btnRainbow", "btnKnife"})
            parts.push_back(HudPart(n));
        // The stars are measured one by one, since a child can stick out of its parent's
        // rectangle.
        for (Transform* star : HudPart("trsScoreStarRoot")->transform()->children()) parts.push_back(star->gameObject());
        // Inactive counters are not drawn, so their position does not matter.
        for (Transform* counter : NodeRecordCtrl::I().uiCupRoot->transform()->children())
            if (counter->gameObject()->activeSelf()) parts.push_back(counter->gameObject());
        for (GameObject* p : parts) {
            if (!p) continue;
            const Box b = ScreenBox(*p, cam);
            EXPECT_TRUE(b.Inside(w, h)) << what << ": " << p->name() << " " << b << " leaves the screen";
            EXPECT_FALSE(b.Overlaps(jar)) << what << ": " << p->name() << " " << b << " lies over the jar " << jar;
        }
        // The bars hug the screen's top and bottom edges.
        EXPECT_LE(h - ScreenBox(*HudPart("topPanel"), cam).y1, 0.03f * h) << what;
        // Screen y counts up from the bottom, so the top bar is measured from h and the bottom bar
        // from 0. The gap may be 3% of the height, which is 28.8 pixels at 960.
        EXPECT_LE(ScreenBox(*HudPart("bottomPanel"), cam).y0, 0.03f * h) << what;
    }

    // The layout, a tap on a fruit and the passed popup's button.
    void CheckScreen(const std::string& what) {
        CheckLayout(what);
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        const Camera& cam = *Camera::main();

        // A tap where a fruit is drawn lands on it, and its group goes.
        GameObject* fruit = nullptr;
        // Looks for a fruit that is active, not already dying and in a group of two or more,
        // because the check after the tap expects it to be collected.
        for (GameObject* f : FruitItemCtrl::I().GetAllFruit()) {
            if (f->activeInHierarchy() && !f->GetComponent<FruitItem>()->isDie() &&
                FruitItemCtrl::I().GetTargetGroup(f).size() >= 2) {
                fruit = f;
                break;
            }
        }
        ASSERT_NE(fruit, nullptr) << what;
        const Vector3 at = cam.WorldToScreenPoint(fruit->transform()->position());
        // Picking is tested apart from the tap, so a failure tells a wrong screen position from a
        // tap that had no effect.
        Collider2D* hit = Engine::Get().System<InputSystem>().PickCollider({at.x, at.y});
        EXPECT_TRUE(hit && hit->gameObject() == fruit) << what << ": the tap at the fruit's picture missed it";
        // Press and release are both queued before the frame runs, so a single frame has to handle
        // the whole tap.
        input->Press({at.x, at.y});
        input->Release({at.x, at.y});
        Frames(1);
        EXPECT_TRUE(fruit->GetComponent<FruitItem>()->isDie()) << what << ": the tapped fruit was not collected";

        // The circle bomb's glow shows over its button, where the bar sits on this screen.
        Transform* hudRoot = UIManager::Instance->transform()->Find("UIGameHud");
        ASSERT_NE(hudRoot, nullptr);
        UIGame* hud = hudRoot->gameObject()->GetComponent<UIGame>();
        ASSERT_NE(hud, nullptr);
        hud->EnableBombCircle(true);
        // Only the glow's centre is tested, and it must lie strictly inside the button's box.
        const Vector3 glowAt = cam.WorldToScreenPoint(hud->goPsBombCircle_front->transform()->position());
        const Box bomb = ScreenBox(*hud->goPropBomb.Get(), cam);
        EXPECT_TRUE(glowAt.x > bomb.x0 && glowAt.x < bomb.x1 && glowAt.y > bomb.y0 && glowAt.y < bomb.y1)
            << what << ": the circle bomb's glow at " << glowAt.x << "," << glowAt.y << " is off its button " << bomb;
        hud->EnableBombCircle(false);

        // The passed popup's button.
        RunFor(2);
        UIPassLvPopUp* pop = UIManager::Instance->OpenWindow<UIPassLvPopUp>();
        ASSERT_NE(pop, nullptr);
        pop->Open();
        RunFor(1);
        Transform* next = pop->transform()->Find("content/btnNext");
        ASSERT_NE(next, nullptr);
        const Box b = ScreenBox(*next->gameObject(), cam);
        EXPECT_TRUE(b.Inside(w, h)) << what << ": btnNext " << b << " leaves the screen";
        ExpectPanelInside(pop->gameObject(), what);
        // Each window is hidden before the next one is opened, so the popups are measured one at a
        // time.
        pop->gameObject()->SetActive(false);

        // The other popups' panels: the settings and the pause overlay.
        UIUserSetting* settings = UIManager::Instance->OpenWindow<UIUserSetting>();
        settings->Open();
        RunFor(1);
        ExpectPanelInside(settings->gameObject(), what);
        settings->gameObject()->SetActive(false);
        ASSERT_TRUE(GamePause::Instance->Pause()) << what;
        // Measured right after Pause, with no time run in between, so the overlay has to be in
        // place at once.
        ExpectPanelInside(UIManager::Instance->gameObject()->GetComponentInChildren<UIPausePopUp>()->gameObject(), what);
        GamePause::Instance->Resume();
    }
    // Measures the "content" child, not the popup's root. The ASSERT returns only from this
    // helper, so the caller goes on to its next check.
    void ExpectPanelInside(GameObject* popup, const std::string& what) {
        const Transform* content = popup->transform()->Find("content");
        ASSERT_NE(content, nullptr) << popup->name();
        const Box b = ScreenBox(*content->gameObject(), *Camera::main());
        EXPECT_TRUE(b.Inside(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())))
            << what << ": the panel of " << popup->name() << " " << b << " leaves the screen";
    }

    std::filesystem::path dir;
    QueuedPointerSource* input = nullptr;
};

// The aspects run from 0.3 (300 x 1000) to about 1.78 (1920 x 1080). 540 x 960, 1080 x 1920 and
// 180 x 320 share 9:16 at different pixel counts, which tells errors of scale from errors of
// shape.
constexpr std::pair<int, int> kSizes[] = {{540, 960},  {1080, 1920}, {1280, 720}, {1920, 1080}, {1280, 1024},
                                          {400, 1000}, {300, 1000},  {540, 1010}, {600, 960},   {180, 320},
                                          {3840, 2160}};

TEST_F(ScreenShapes, EverythingIsOnScreenAndOffTheJarAtEverySize) {
    for (const auto& [w, h] : kSizes) {
        StartGame(w, h);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // The other three jars (levels 3, 9 and 13: the crate, the tall jar and the bottle, with
        // two and three cups).
        for (int lv : {2, 8, 12}) {
            // `lv` counts from zero, so 2, 8 and 12 are levels 3, 9 and 13. It is set before
            // Game_Start is dispatched, so that the start finds the new value.
            App::GameData().lv = lv;
            VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::Game_Start);
            RunFor(3.5);
            CheckLayout("level " + std::to_string(lv + 1) + " at " + size);
        }
        // Runs on the last level of the loop, so here the tap and the popups are tested on level
        // 13; the resize test runs them on the level a fresh game starts with.
        CheckScreen("made at " + size);
    }
}

TEST_F(ScreenShapes, AResizedScreenFitsAgain) {
    for (const auto& [w, h] : kSizes) {
        StartGame(540, 960);
        // The first entry equals the starting size, so that pass covers a resize that changes
        // nothing.
        Screen::SetResolution(w, h);
        Frames(1);
        CheckScreen("resized to " + std::to_string(w) + "x" + std::to_string(h));
    }
}

}  // namespace
