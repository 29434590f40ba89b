/*
 * Starts the level services and runs the loop from one level to the next. Awake hands the scene's
 * anchors to the services before initialising them, and Start plays the music and begins the first
 * level directly. After that events drive it: a passed level leads through OnPassed and a pause to
 * "Game_Start", which comes back to InitGame.
 */
#include "content/level/GameSceneEntry.h"

#include "engine/core/Log.h"
#include "game/level/App.h"
#include "game/level/UICupItem.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"
#include "services/audio/E_AudioType.h"

using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

namespace content {

void GameSceneEntry::Awake() {
    ::NodeRecordCtrl& nodes = App::NodeRecordCtrl();
    nodes.canvasGame = cvs;
    nodes.mainCam = mainCamera;
    nodes.uiCupRoot = trsCupRoot;
    nodes.effectTopRoot = effectTopRoot;
    if (engine::GameObject* top = effectTopRoot.Get()) App::TipManager().trsRoot = top->transform();
    App::Init();
}

void GameSceneEntry::OnEnable() {
    GlobalEvent::Addlistener(GlobalEvents::Game_Start, this, &GameSceneEntry::InitGame);
    GlobalEvent::Addlistener(GlobalEvents::UIPassLvPopUp_Show, this, &GameSceneEntry::OnPassed);
}

void GameSceneEntry::OnDisable() {
    GlobalEvent::Removelistener(GlobalEvents::Game_Start, this, &GameSceneEntry::InitGame);
    GlobalEvent::Removelistener(GlobalEvents::UIPassLvPopUp_Show, this, &GameSceneEntry::OnPassed);
}

void GameSceneEntry::Start() {
    App::AudioManager()->PlayBGM(E_AudioType::BGM, 1.f, false, 0.5f);
    InitGame();
}

void GameSceneEntry::InitGame() {
    ::GameCtrl& game = App::GameCtrl();
    // Goes first: the theme index read on the next line belongs to the level set up here.
    game.InitGame(App::GameData().lv);
    App::ThemeCtrl().LoadTheme(game.themeIndex);
    StartRoutine(game.InitAllFruits());
    game.InitAllCups();
    // Levels count from 0 inside and from 1 in the log, so lv 0 is reported as level 1.
    engine::Log::Info("Level " + std::to_string(App::GameData().lv + 1) + " starts in theme " +
                      std::to_string(game.themeIndex));
    // The task tip popup shows the counters' pictures after its flight; without it they show now.
    if (engine::GameObject* root = trsCupRoot.Get()) {
        for (engine::Transform* child : root->transform()->children()) {
            if (auto* counter = child->gameObject()->GetComponent<UICupItem>(); counter && child->gameObject()->activeSelf())
                counter->ActiveFruitItem(true);
        }
    }
}

void GameSceneEntry::OnPassed() {
    // The board is cleared before the level number moves on, and the pause then passes on an empty
    // board.
    App::GameCtrl().Reset();
    App::GameData().NextLv();
    StartRoutine(NextLevel());
}

engine::Routine GameSceneEntry::NextLevel() {
    co_await engine::Wait(kNextLevelPause);
    // Reaches InitGame through the listener added in OnEnable, along with whatever else listens
    // for the event.
    GlobalEvent::Dispatcher(GlobalEvents::Game_Start);
}

}  // namespace content
