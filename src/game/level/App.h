#pragma once
// The locator of the game's controllers and managers, and the start-up initialiser. Every
// accessor hands out the one instance of that service. Code calls the services themselves
// (X::I(), X::Instance(), X::I.Get()): that works on every floor, and a file then includes only
// what it uses instead of everything this header pulls in.
#include "data/ConfigManager.h"
#include "data/DataManager.h"
#include "data/TimeRecord.h"
#include "game/level/FruitItemCtrl.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/level/NodeRecordCtrl.h"
#include "game/level/ThemeCtrl.h"
#include "game/props/AmnCommon.h"
#include "game/props/BarrierItemCtrl.h"
#include "game/props/EffectCtrl.h"
#include "game/props/PropCtrl.h"
#include "game/props/TipManager.h"
#include "services/SequenceCtrl.h"
#include "services/audio/AudioManager.h"
#include "services/pool/EasyPoolMgr.h"
#include "ui/framework/UIManager.h"

class App {
public:
    static inline bool isInit = false;
    static constexpr int TIMERECORD_UNIT = 1000;

    static ::GameCtrl& GameCtrl() { return ::GameCtrl::I(); }
    static ::GameData& GameData() { return ::GameData::I(); }
    static ::FruitItemCtrl& FruitItemCtrl() { return ::FruitItemCtrl::I(); }
    static ::ThemeCtrl& ThemeCtrl() { return ::ThemeCtrl::I(); }
    static ::NodeRecordCtrl& NodeRecordCtrl() { return ::NodeRecordCtrl::I(); }
    static ::PropCtrl& PropCtrl() { return ::PropCtrl::I(); }
    static ::BarrierItemCtrl& BarrierItemCtrl() { return ::BarrierItemCtrl::I(); }
    static ::EffectCtrl& EffectCtrl() { return ::EffectCtrl::I(); }
    static ::TipManager& TipManager() { return ::TipManager::I(); }
    static ::AmnCommon& AmnCommon() { return ::AmnCommon::I(); }
    static ::AudioManager* AudioManager() { return ::AudioManager::Instance(); }
    static ::TimeRecord& TimeRecord() { return ::TimeRecord::I(); }
    static ::SequenceCtrl& SequenceCtrl() { return ::SequenceCtrl::I(); }
    static ::DataManager& DataManager() { return ::DataManager::I(); }
    static ::ConfigManager& ConfigManager() { return ::ConfigManager::I(); }
    // The game scene's pool manager; nullptr outside the game scene.
    static ::EasyPoolMgr* EasyPoolMgr() { return ::EasyPoolMgr::I.Get(); }
    // The game scene's window manager; nullptr until its scene component is created.
    static ::UIManager* UIManager() { return ::UIManager::Instance.Get(); }

    // Loads the player data, the configuration tables and the time record, in that order, and
    // hands out the daily props on the first start of a day. The player data's tips (a prop
    // used up) go to the tip manager.
    static void Init();
};
