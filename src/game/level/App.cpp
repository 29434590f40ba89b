#include "game/level/App.h"

#include "engine/core/ProcessState.h"

void App::Init() {
    engine::OnProcessReset([] { isInit = false; });
    isInit = true;
    ::TipManager::Connect();
    DataManager().Init();
    ConfigManager().Init();
    TimeRecord().Init();
    if (TimeRecord().mIsFirstLoginToday) GameData().ResetPropData();
}
