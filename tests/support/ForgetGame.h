#pragma once
// Drops every game singleton and the bus listeners, so a test scene starts a game from scratch.
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/TimeRecord.h"
#include "game/level/App.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/ThemeCtrl.h"
#include "game/props/BarrierItemCtrl.h"
#include "game/props/PropCtrl.h"
#include "services/GlobalEvent.h"

namespace jjtest {

inline void ForgetGame() {
    GameCtrl::Destroy();
    GameData::Destroy();
    FruitItemCtrl::Destroy();
    NodeRecordCtrl::Destroy();
    ThemeCtrl::Destroy();
    PropCtrl::Destroy();
    BarrierItemCtrl::Destroy();
    DataManager::Destroy();
    ConfigManager::Destroy();
    TimeRecord::ResetI();
    VellEvents::GlobalEvent::Dispose();
    App::isInit = false;
}

}  // namespace jjtest
