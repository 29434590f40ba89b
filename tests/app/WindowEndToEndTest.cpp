// The game in a real window under Xvfb, played by mouse clicks and keys pushed into SDL's queue:
// the window is resized to a landscape 1280 x 720 and a narrow 400 x 1000, and at each size a
// group is collected by a click, the settings are opened by a click on the gear and closed by
// Escape, P pauses and resumes, and the arrows put the ring on a fruit. Screenshots of each step
// are kept in screenshots/window/ under the folder the test runs in, for looking at.
#include <gtest/gtest.h>

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/level/App.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameData.h"
#include "services/MyRandom.h"
#include "engine/core/ProcessState.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/GameKeyboard.h"
#include "ui/screens/GamePause.h"
#include "ui/screens/UIGame.h"
#include "ui/screens/UIUserSetting.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class WindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs under Xvfb)";
        ResetProcessState();
        data = fs::temp_directory_path() / ("jj-e2e-data-" + std::to_string(::getpid()));
        shots = fs::current_path() / "screenshots" / "window";
        fs::remove_all(data);
        fs::create_directories(shots);
        ASSERT_TRUE(Prefs::Open(data));
        Audio::Init(AudioMode::Silent);
        VellUtils::MyRandom::SetSeed(3);
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps allocations the leak check cannot attribute (its library is unloaded
        // first); ours are checked by the headless suites.
        __lsan_disable();
        lsanOff = true;
#endif
        // As the executable sets up: the pointer stream before the window, then the window.
        Engine::Get().System<InputSystem>();
        WindowOptions opts;
        opts.vsync = false;
        if (!RenderSystem::Get().OpenWindow(opts)) GTEST_SKIP() << "no window could be opened";
        window = RenderSystem::Get().window();
    }
    void TearDown() override {
        ResetProcessState();
#if defined(__SANITIZE_ADDRESS__)
        if (lsanOff) __lsan_enable();
#endif
        Application::Reset();
        Audio::Shutdown();
        Prefs::Close();
        fs::remove_all(data);
        Prefabs::ForgetLoaded();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick(1.0 / 60.0);
    }
    void RunFor(double s) { Frames(static_cast<int>(s * 60)); }

    // From the start of the game to level 1 taking taps. Today the executable starts in the game
    // scene; a loading scene in front of it goes here.
    void ReachLevelOne() {
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        Frames(1);
        for (int i = 0; i < 600 && Keyboard()->TopPopup(); ++i) Frames(1);
        ASSERT_EQ(Keyboard()->TopPopup(), nullptr) << "the task tip stays open";
    }

    static GameKeyboard* Keyboard() { return UIManager::Instance->gameObject()->GetComponentInChildren<GameKeyboard>(); }

    void Resize(int w, int h) {
        window->SetSize(w, h);
        for (int i = 0; i < 120 && (Screen::width() != w || Screen::height() != h); ++i) Frames(1);
        ASSERT_EQ(Screen::width(), w);
        ASSERT_EQ(Screen::height(), h);
        Frames(2);
    }

    // A left click as SDL reports one, at a point of the drawing (pixels, origin bottom left).
    void Click(Vector2 px) {
        const float scale = window->pixelScale();
        const int x = static_cast<int>(px.x / scale), y = static_cast<int>((static_cast<float>(Screen::height()) - px.y) / scale);
        const Uint32 id = SDL_GetWindowID(window->sdl());
        // The X pointer goes there too, so the server's own motion events agree with ours.
        SDL_WarpMouseInWindow(window->sdl(), x, y);
        Frames(1);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = id;
        move.motion.x = x;
        move.motion.y = y;
        SDL_PushEvent(&move);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        Frames(2);
    }
    void ClickUI(GameObject* go) {
        ASSERT_NE(go, nullptr);
        Click(RectTransformUtility::ScreenCenterOf(*dynamic_cast<RectTransform*>(go->transform())));
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->sdl());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        Frames(2);
    }
    void Shot(const std::string& name) {
        const fs::path file = shots / (name + ".png");
        RenderSystem::Get().RequestScreenshot(file.string());
        Frames(1);
        EXPECT_EQ(RenderSystem::Get().lastScreenshot(), file.string());
        std::printf("screenshot: %s\n", file.string().c_str());
    }

    // Collects a group of three or more with one click on one of its fruits.
    void PlayAGroup(const std::string& size) {
        GameObject* fruit = nullptr;
        for (GameObject* f : FruitItemCtrl::I().GetAllFruit()) {
            if (!f->GetComponent<FruitItem>()->isDie() && FruitItemCtrl::I().GetTargetGroup(f).size() >= 3) {
                fruit = f;
                break;
            }
        }
        ASSERT_NE(fruit, nullptr) << size;
        const int score = App::GameData().mScore;
        const Vector3 p = Camera::main()->WorldToScreenPoint(fruit->transform()->position());
        Click({p.x, p.y});
        EXPECT_TRUE(fruit->GetComponent<FruitItem>()->isDie()) << size << ": the click missed the fruit";
        RunFor(0.5);
        Shot(size + "-1-group");
        RunFor(1.5);
        EXPECT_GT(App::GameData().mScore, score) << size;
    }

    void SettingsAndPause(const std::string& size) {
        UIGame* hud = UIManager::Instance->gameObject()->GetComponentInChildren<UIGame>();
        ClickUI(hud->transform()->Find("btnHeader")->gameObject());
        RunFor(0.8);
        UIUserSetting* settings = UIManager::Instance->gameObject()->GetComponentInChildren<UIUserSetting>();
        ASSERT_TRUE(settings && settings->gameObject()->activeSelf()) << size << ": the gear did not open the settings";
        Shot(size + "-2-settings");
        Key(SDLK_ESCAPE);
        RunFor(0.8);
        EXPECT_FALSE(settings->gameObject()->activeSelf()) << size << ": Escape left the settings open";
        EXPECT_FALSE(GamePause::Instance->paused()) << size;

        Key(SDLK_p);
        ASSERT_TRUE(GamePause::Instance->paused()) << size;
        Shot(size + "-3-paused");
        const int score = App::GameData().mScore;
        RunFor(1);
        EXPECT_EQ(App::GameData().mScore, score);
        Key(SDLK_p);
        EXPECT_FALSE(GamePause::Instance->paused()) << size;

        Key(SDLK_UP);
        Key(SDLK_LEFT);
        EXPECT_NE(Keyboard()->highlighted(), nullptr) << size;
        Shot(size + "-4-ring");
    }

    fs::path data, shots;
    Window* window = nullptr;
    bool lsanOff = false;
};

TEST_F(WindowEndToEnd, PlaysLandscapeAndNarrowInTheRealWindow) {
    ReachLevelOne();
    Shot("540x960-0-start");
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{400, 1000}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        Resize(w, h);
        Shot(size + "-0-resized");
        PlayAGroup(size);
        SettingsAndPause(size);
    }
}

}  // namespace
