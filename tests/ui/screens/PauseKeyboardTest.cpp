// Pause and the keyboard in the game scene. The pause cases run headless; the key cases open the
// real game window (under Xvfb) and push key events into SDL's queue, so every key takes the
// whole path: window events, GameKeyboard, the injected tap, the UI and the board.
#include <gtest/gtest.h>

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/level/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/level/App.h"
#include "game/level/CupItem.h"
#include "game/level/FruitItem.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "services/MyRandom.h"
#include "support/EngineFixture.h"
#include "engine/core/ProcessState.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/GameKeyboard.h"
#include "ui/screens/GamePause.h"
#include "ui/screens/UIGame.h"
#include "ui/screens/UIPassLvPopUp.h"
#include "ui/screens/UIPausePopUp.h"
#include "ui/screens/UIUserSetting.h"

namespace {

using namespace engine;

// What a paused game must keep: where every fruit and cup fill is, the score, the clock, and
// how far the running routines and tweens have got (seen through the objects they move).
struct Snapshot {
    std::vector<Vector3> fruits;
    std::vector<float> cups;
    int score = 0;
    double time = 0;
    std::size_t routines = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    Snapshot s;
    for (GameObject* f : FruitItemCtrl::I().GetAllFruit()) {
        s.fruits.push_back(f->transform()->position());
        s.fruits.push_back(f->transform()->localScale());
    }
    for (Transform* cup : NodeRecordCtrl::I().cupRoot->transform()->children()) {
        if (Transform* water = cup->Find("Water")) s.cups.push_back(water->localScale().y);
    }
    s.score = App::GameData().mScore;
    s.time = Time::time();
    s.routines = Engine::Get().routineCount();
    return s;
}

class PlayTest : public jjtest::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
#if defined(__SANITIZE_ADDRESS__)
        if (lsanOff_) __lsan_enable(), lsanOff_ = false;
#endif
        Application::Reset();
        Audio::Shutdown();
        Prefs::Close();
        std::filesystem::remove_all(dir);
        Prefabs::ForgetLoaded();
    }
    // A fresh game, past its task tip. With a window, the real one the game opens.
    bool Start(bool window, std::uint32_t seed = 5) {
        ResetProcessState();
        Prefs::Close();
        dir = std::filesystem::temp_directory_path() / ("jj-pause-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        if (!Prefs::Open(dir)) return false;
        Audio::Init(AudioMode::Silent);
        VellUtils::MyRandom::SetSeed(seed);
        if (window) {
#if defined(__SANITIZE_ADDRESS__)
            // The GL driver keeps allocations the leak check cannot attribute (its library is
            // unloaded first); ours are checked by the headless cases.
            if (!lsanOff_) __lsan_disable(), lsanOff_ = true;
#endif
            Engine::Get().System<InputSystem>();  // as the executable: the pointer stream first
            WindowOptions opts;
            opts.vsync = false;
            if (!RenderSystem::Get().OpenWindow(opts)) return false;
        } else {
            RenderSystem::Get().UseRecorder(540, 960, false);
            input = new QueuedPointerSource;
            Engine::Get().System<InputSystem>().SetSource(std::unique_ptr<PointerEventSource>(input));
        }
        content::RegisterGameContent();
        SceneManager::LoadScene(content::kGameScene);
        Frames(1);
        RunFor(3.5);
        return true;
    }
    static GameObject* GroupFruit() {
        for (GameObject* f : FruitItemCtrl::I().GetAllFruit()) {
            if (!f->GetComponent<FruitItem>()->isDie() && FruitItemCtrl::I().GetTargetGroup(f).size() >= 3) return f;
        }
        return nullptr;
    }
    void TapFruit(GameObject* f) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(f->transform()->position());
        input->Press({p.x, p.y});
        input->Release({p.x, p.y});
        Frames(1);
    }
    static GamePause& Pause() { return *GamePause::Instance.Get(); }
    static GameObject* Overlay() {
        UIPausePopUp* p = UIManager::Instance->gameObject()->GetComponentInChildren<UIPausePopUp>(true);
        return p ? p->gameObject() : nullptr;
    }

    std::filesystem::path dir;
    QueuedPointerSource* input = nullptr;
    bool lsanOff_ = false;
};

TEST_F(PlayTest, APausedGameAdvancesNothingAndResumesExactlyWhereItStopped) {
    // Twice the same game and the same tap; the second stops for 10 s in the middle of the
    // collection (drops flying, fruits bursting and falling, the score rising).
    auto play = [&](bool pauseHalfway) {
        EXPECT_TRUE(Start(false));
        GameObject* f = GroupFruit();
        EXPECT_NE(f, nullptr);
        if (!f) return Snapshot{};
        TapFruit(f);
        RunFor(0.4);
        if (pauseHalfway) {
            const Snapshot before = Take();
            EXPECT_TRUE(Pause().Pause());
            EXPECT_TRUE(E().paused);
            EXPECT_TRUE(Audio::IsPaused());
            EXPECT_TRUE(Overlay() && Overlay()->activeSelf());
            RunFor(10);
            EXPECT_EQ(Take(), before) << "something moved during the pause";
            Pause().Resume();
            EXPECT_FALSE(E().paused);
            EXPECT_FALSE(Audio::IsPaused());
            EXPECT_FALSE(Overlay()->activeSelf());
        }
        RunFor(2);
        return Take();
    };
    const Snapshot straight = play(false);
    const Snapshot paused = play(true);
    EXPECT_GT(straight.score, 0);
    EXPECT_EQ(paused, straight);
}

TEST_F(PlayTest, FocusLossPausesAndTheOverlayTakesTheTaps) {
    ASSERT_TRUE(Start(false));
    Pause().pauseOnFocusLoss = false;  // as for the scripted player
    Application::SetFocused(false);
    EXPECT_FALSE(Pause().paused());
    Application::SetFocused(true);
    Pause().pauseOnFocusLoss = true;
    Application::SetFocused(false);
    ASSERT_TRUE(Pause().paused());
    Application::SetFocused(true);
    EXPECT_TRUE(Pause().paused()) << "coming back leaves the resuming to the player";

    // A tap on the board lands on the overlay, not on the fruit under it.
    GameObject* f = GroupFruit();
    ASSERT_NE(f, nullptr);
    TapFruit(f);
    Frames(5);
    EXPECT_FALSE(f->GetComponent<FruitItem>()->isDie());

    // The sound switch works during the pause; the resume button ends it.
    GameObject* overlay = Overlay();
    const bool soundWas = App::AudioManager()->canPlaySound;
    overlay->transform()->Find("content/btnSound")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_NE(App::AudioManager()->canPlaySound, soundWas);
    overlay->transform()->Find("content/btnResume")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(Pause().paused());
    EXPECT_FALSE(E().paused);
    TapFruit(f);
    EXPECT_TRUE(f->GetComponent<FruitItem>()->isDie());
}

TEST_F(PlayTest, PauseIsRefusedWhileAWindowCoversTheBoard) {
    ASSERT_TRUE(Start(false));
    UIUserSetting* settings = UIManager::Instance->OpenWindow<UIUserSetting>();
    settings->Open();
    EXPECT_FALSE(Pause().Pause());
    EXPECT_FALSE(E().paused);
    settings->gameObject()->SetActive(false);
    UIManager::Instance->LockUserTouch(true);
    EXPECT_FALSE(Pause().Pause());
    UIManager::Instance->LockUserTouch(false);
    App::GameCtrl().isTaskComplete = true;
    EXPECT_FALSE(Pause().Pause());
    App::GameCtrl().isTaskComplete = false;
    EXPECT_TRUE(Pause().Pause());
}

// ---------------------------------------------------------------- keys, in the real window

class KeyTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (!Start(true)) GTEST_SKIP() << "no display for a window";
        keys = UIManager::Instance->gameObject()->GetComponentInChildren<GameKeyboard>();
        ASSERT_NE(keys, nullptr);
    }
    // A key press as the window delivers it, and the frames its tap needs.
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(RenderSystem::Get().window()->sdl());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        Frames(2);
    }
    GameKeyboard* keys = nullptr;
};

TEST_F(KeyTest, EscapeAndPPauseAndResume) {
    Key(SDLK_p);
    EXPECT_TRUE(Pause().paused());
    Key(SDLK_p);
    EXPECT_FALSE(Pause().paused());
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(Pause().paused());
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(Pause().paused()) << "Escape presses the overlay's resume button";

    // With the settings open Escape closes them (their close button) and does not pause.
    UIGame* hud = UIManager::Instance->gameObject()->GetComponentInChildren<UIGame>();
    ASSERT_TRUE(GameKeyboard::TapUI(hud->transform()->Find("btnHeader")->gameObject()));
    RunFor(1);
    UIUserSetting* settings = UIManager::Instance->gameObject()->GetComponentInChildren<UIUserSetting>();
    ASSERT_TRUE(settings && settings->gameObject()->activeSelf());
    Key(SDLK_ESCAPE);
    RunFor(1);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(Pause().paused());
}

TEST_F(KeyTest, ArrowsWalkTheRingFromFruitToFruitAndSpaceTapsIt) {
    Key(SDLK_UP);
    GameObject* first = keys->highlighted();
    ASSERT_NE(first, nullptr);
    GameObject* ring = keys->highlightRing();
    ASSERT_TRUE(ring->activeSelf());
    EXPECT_NEAR(glm::length(Vector2(ring->transform()->position() - first->transform()->position())), 0, 1e-3f);

    // Each arrow goes that way; walking right then left comes back near where it started.
    const float x0 = first->transform()->position().x;
    Key(SDLK_RIGHT);
    ASSERT_NE(keys->highlighted(), nullptr);
    EXPECT_GT(keys->highlighted()->transform()->position().x, x0);
    const float y1 = keys->highlighted()->transform()->position().y;
    Key(SDLK_DOWN);
    EXPECT_LT(keys->highlighted()->transform()->position().y, y1);

    // Walk until the ring sits on a fruit with a group, then Space collects it, like a tap.
    const SDL_Keycode walk[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
    for (int i = 0; i < 40 && FruitItemCtrl::I().GetTargetGroup(keys->highlighted()).size() < 2; ++i) Key(walk[i % 4]);
    GameObject* target = keys->highlighted();
    ASSERT_GE(FruitItemCtrl::I().GetTargetGroup(target).size(), 2u);

    // Behind the touch blocker the key does nothing, as a tap would not.
    UIManager::Instance->LockUserTouch(true);
    Key(SDLK_SPACE);
    EXPECT_FALSE(target->GetComponent<FruitItem>()->isDie());
    UIManager::Instance->LockUserTouch(false);
    Key(SDLK_SPACE);
    EXPECT_TRUE(target->GetComponent<FruitItem>()->isDie());
    RunFor(0.5);
    EXPECT_GT(App::GameData().mScore, 0);
}

TEST_F(KeyTest, DigitsPressThePropButtonsAndEnterPressesNext) {
    const int before = App::DataManager().GetPropNumByType(E_PropType::Position);
    ASSERT_GT(before, 0);
    UIManager::Instance->LockUserTouch(true);
    Key(SDLK_1);
    EXPECT_EQ(App::DataManager().GetPropNumByType(E_PropType::Position), before);
    UIManager::Instance->LockUserTouch(false);
    Key(SDLK_1);
    EXPECT_EQ(App::DataManager().GetPropNumByType(E_PropType::Position), before - 1);
    RunFor(3);

    const int lv = App::GameData().lv;
    UIPassLvPopUp* pop = UIManager::Instance->OpenWindow<UIPassLvPopUp>();
    pop->Open();
    RunFor(1.5);
    Key(SDLK_RETURN, KMOD_LALT);  // the window's fullscreen switch, not the popup's button
    EXPECT_EQ(App::GameData().lv, lv);
    if (RenderSystem::Get().window()->fullscreen()) RenderSystem::Get().window()->SetFullscreen(false);
    Frames(2);
    Key(SDLK_RETURN);
    EXPECT_EQ(App::GameData().lv, lv + 1);
}

}  // namespace
