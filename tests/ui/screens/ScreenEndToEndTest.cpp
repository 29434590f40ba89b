// The game as it starts, in a real window (run under Xvfb), played by mouse events pushed into
// SDL's queue at the screen positions of the buttons and of the fruits: the loading screen's
// consent popup ("agree"), sign-in through the desktop login side, the loading bar, then the
// game scene: the task tip, a prop from its button, level 1 passed, its popup, "btnNext" and
// level 2. Screenshots of each are written under <build>/screenshots/ for a person to look at.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "ui/screens/ScreenTestSupport.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/screens/LoadingScene.h"
#include "engine/platform/Application.h"
#include "platform/TapSDKCtrl.h"
#include "platform/YSDKApi.h"
#include "ui/screens/LoadingKeyboard.h"
#include "ui/screens/UILoading.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/props/PropItem.h"

namespace {

using namespace screentest;

class ScreenEndToEndTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        dir = std::filesystem::temp_directory_path() / ("jj-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(Prefs::Open(dir));
        Audio::Init(AudioMode::Silent);
        VellUtils::MyRandom::SetSeed(7);
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps allocations the leak check cannot attribute (its library is unloaded
        // first); ours are checked by the headless suites.
        __lsan_disable();
#endif
        WindowOptions opts;
        opts.width = 540;
        opts.height = 960;
        opts.vsync = false;
        opts.highDpi = false;
        if (!RenderSystem::Get().OpenWindow(opts)) GTEST_SKIP() << "no window could be opened";
        // The input phase reads SDL's own queue.
        E().System<InputSystem>();
        YSDKApi::Destroy();
        TapSDKCtrl::Destroy();
        content::RegisterLoadingContent();
        SceneManager::LoadScene(content::kLoadingScene);
        shots = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        EngineTest::TearDown();
#if defined(__SANITIZE_ADDRESS__)
        if (std::getenv("DISPLAY")) __lsan_enable();
#endif
        Audio::Shutdown();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        Prefabs::ForgetLoaded();
        // The quitting handler the play-time limits added.
        Application::Reset();
    }

    // A left click at a window point (y down), as the window system would report it.
    void ClickWindowPoint(Vector2 p) {
        SDL_Window* w = RenderSystem::Get().window()->sdl();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(w);
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
            SDL_PushEvent(&e);
            Frames(1);
        }
    }
    // Where a world point (a fruit, or a UI element of the camera-mode canvas) is in the window.
    static Vector2 WindowPointOf(const Vector3& world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        int h = 0;
        SDL_GetWindowSize(RenderSystem::Get().window()->sdl(), nullptr, &h);
        return {s.x, static_cast<float>(h) - s.y};
    }
    void ClickObject(const GameObject* go) { ClickWindowPoint(WindowPointOf(go->transform()->position())); }
    GameObject* Named(Transform* root, const std::string& name) {
        if (root->gameObject()->name() == name) return root->gameObject();
        for (Transform* c : root->children()) {
            if (GameObject* g = Named(c, name)) return g;
        }
        return nullptr;
    }
    std::string Shot(const char* name) {
        const std::string file = (shots / name).string();
        RenderSystem::Get().RequestScreenshot(file);
        Frames(1);
        EXPECT_EQ(RenderSystem::Get().lastScreenshot(), file);
        std::printf("screenshot: %s\n", file.c_str());
        return file;
    }
    template <class T>
    T* Find() {
        for (GameObject* g : SceneManager::GetActiveScene().roots()) {
            if (T* t = g->GetComponentInChildren<T>(true)) return t;
        }
        return nullptr;
    }

    std::filesystem::path dir, shots;
};

TEST_F(ScreenEndToEndTest, StartsOnTheLoadingScreenPassesLevelOneAndReachesLevelTwo) {
    // The loading screen: consent over the sign-in button.
    RunFor(0.8);
    UILoading* loading = Find<UILoading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->loaderPopTips->activeInHierarchy());
    Shot("e2e_0a_consent.png");
    ClickObject(Named(loading->loaderPopTips->transform(), "btnAgree"));
    EXPECT_EQ(Prefs::GetInt(UILoading::kAgreeKey), 1);
    RunFor(0.6);
    ASSERT_FALSE(loading->loaderPopTips->activeSelf());
    Shot("e2e_0b_sign_in.png");
    ClickObject(Named(loading->Singin->transform(), "btnSingin"));
    // The desktop side signs the local profile in on its own thread, in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loading->Loading->activeInHierarchy() && std::chrono::steady_clock::now() < until) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(loading->Loading->activeInHierarchy()) << "no login answer";
    EXPECT_TRUE(std::filesystem::exists(dir / "profile.json"));
    RunFor(1.5);
    EXPECT_GT(loading->imgBar->fillAmount(), 0.2f);
    EXPECT_LT(loading->imgBar->fillAmount(), 0.9f);
    Shot("e2e_0c_loading.png");
    // The game scene comes in 3.33 s after the load started.
    for (int i = 0; i < 200 && SceneManager::GetActiveScene().name() != content::kGameScene; ++i) Frames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), content::kGameScene);

    RunFor(0.8);
    ASSERT_TRUE(UIManager::Instance->IsWindowOpen<UITaskTipPopUp>());
    Shot("e2e_1_task_tip.png");
    RunFor(3);
    ASSERT_FALSE(UIManager::Instance->IsWindowOpen<UITaskTipPopUp>());

    // The rainbow from its button: a use spent, its effect running.
    UIGame* hud = Find<UIGame>();
    ASSERT_NE(hud, nullptr);
    ClickObject(hud->goPropRainbow.Get());
    EXPECT_EQ(DataManager::I().GetPropNumByType(E_PropType::Rainbow), 2);
    EXPECT_TRUE(hud->goPropRainbow->GetComponent<PropItem>()->mIsDie);
    RunFor(0.4);
    Shot("e2e_2_prop_in_use.png");

    // Clicks on the largest group until the level is passed.
    int clicks = 0;
    for (double t = 0; t < 240 && !UIManager::Instance->IsWindowOpen<UIPassLvPopUp>(); t += 0.4) {
        if (!GameCtrl::I().isTaskComplete && !hud->goPropRainbow->GetComponent<PropItem>()->mIsDie) {
            if (GameObject* fruit = content::AutoPlayer::LargestGroupFruit()) {
                ClickObject(fruit);
                ++clicks;
            }
        }
        RunFor(0.4);
    }
    ASSERT_TRUE(UIManager::Instance->IsWindowOpen<UIPassLvPopUp>()) << "level 1 not passed after " << clicks << " clicks";
    EXPECT_EQ(GameData::I().lv, 0);
    RunFor(2.3);
    Shot("e2e_3_level_passed.png");

    UIPassLvPopUp* pop = UIManager::Instance->GetWindow<UIPassLvPopUp>(true);
    ClickObject(pop->transform()->Find("content/btnNext")->gameObject());
    EXPECT_EQ(GameData::I().lv, 1);
    RunFor(0.8);
    EXPECT_FALSE(pop->gameObject()->activeSelf());
    EXPECT_TRUE(UIManager::Instance->IsWindowOpen<UITaskTipPopUp>());
    ASSERT_EQ(GameCtrl::I().GetTaskCount(), 1);
    EXPECT_EQ(GameCtrl::I().GetTaskInfoByIndex(0), S_TaskInfo(2, 14, 0));
    Shot("e2e_4_level_two.png");
}

// A player with only a keyboard: Enter agrees to the consent, Enter again signs in, and the game
// scene follows. A held key repeating and Alt+Enter (the window's fullscreen switch) press nothing.
TEST_F(ScreenEndToEndTest, EnterAloneGetsFromTheConsentIntoTheGame) {
    RunFor(0.8);
    UILoading* loading = Find<UILoading>();
    ASSERT_NE(loading, nullptr);
    auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(RenderSystem::Get().window()->sdl());
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    ASSERT_TRUE(loading->loaderPopTips->activeInHierarchy());
    key(SDLK_RETURN, KMOD_LALT);
    key(SDLK_RETURN, KMOD_NONE, true);
    key(SDLK_ESCAPE);
    RunFor(0.3);
    EXPECT_TRUE(loading->loaderPopTips->activeInHierarchy());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Prefs::GetInt(UILoading::kAgreeKey), 0);

    key(SDLK_RETURN);
    RunFor(0.6);
    EXPECT_EQ(Prefs::GetInt(UILoading::kAgreeKey), 1);
    ASSERT_FALSE(loading->loaderPopTips->activeSelf());
    EXPECT_EQ(loading->gameObject()->GetComponent<LoadingKeyboard>()->MainButton()->name(), "btnSingin");

    key(SDLK_KP_ENTER);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loading->Loading->activeInHierarchy() && std::chrono::steady_clock::now() < until) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(loading->Loading->activeInHierarchy()) << "Enter did not sign in";
    for (int i = 0; i < 400 && SceneManager::GetActiveScene().name() != content::kGameScene; ++i) Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), content::kGameScene);
}

}  // namespace
