/*
 * Links the scene to the controllers: Awake hands over the scene's roots, the tap events are
 * forwarded with this component as the host for coroutines, and Update polls the end of the level
 * and the pending saves.
 */
#include "game/level/Game.h"

#include "data/DataManager.h"
#include "data/ProgressManager.h"
#include "data/TimeRecord.h"
#include "game/level/GameCtrl.h"
#include "game/level/NodeRecordCtrl.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

using VellEvents::GlobalEvent;
using VellEvents::GlobalEvents;

void Game::Awake() {
    NodeRecordCtrl& nodes = NodeRecordCtrl::I();
    nodes.cupRoot = cupRoot;
    nodes.themeRoot = themeRoot;
}

void Game::OnEnable() {
    GlobalEvent::Addlistener(GlobalEvents::SpriteClick_FruitItem, this, &Game::OnFruitClick);
    GlobalEvent::Addlistener(GlobalEvents::SpriteClick_PropItem, this, &Game::OnPropClick);
}

void Game::OnDisable() {
    // Must mirror the calls in OnEnable, so that a disabled board gets no taps and enabling it
    // again doesn't register twice.
    GlobalEvent::Removelistener(GlobalEvents::SpriteClick_FruitItem, this, &Game::OnFruitClick);
    GlobalEvent::Removelistener(GlobalEvents::SpriteClick_PropItem, this, &Game::OnPropClick);
}

void Game::Update() {
    GameCtrl& game = GameCtrl::I();
    // CheckPassLv switches the physics simulation off on entry, so it must run only in the bomb
    // state.
    if (game.isBombState) game.CheckPassLv();
    DataManager::I().CheckSave();
    ProgressManager::I().CheckSave();
    TimeRecord::I().CheckSave();
}

void Game::OnFruitClick(engine::GameObject* target) { GameCtrl::I().HandleClick_fruitItem(this, target); }

void Game::OnPropClick(engine::GameObject* target) { GameCtrl::I().HandleClick_propItem(this, target); }
