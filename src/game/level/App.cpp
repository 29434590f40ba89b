/*
 * Starts the services in an order that matters: the progress manager needs the level count, which
 * is known only once the configuration tables are loaded.
 */
#include "game/level/App.h"

#include "data/ProgressManager.h"
#include "engine/core/ProcessState.h"

void App::Init() {
    engine::OnProcessReset([] { isInit = false; });
    isInit = true;
    ::TipManager::Connect();
    DataManager().Init();
    ConfigManager().Init();
    ::ProgressManager::I().Init(static_cast<int>(ConfigManager().mCsvLevel.size()));
    TimeRecord().Init();
    if (TimeRecord().mIsFirstLoginToday) GameData().ResetPropData();
}
