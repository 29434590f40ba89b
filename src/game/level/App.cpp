#include "game/level/App.h"

void App::Init() {
    isInit = true;
    ::TipManager::Connect();
    DataManager().Init();
    ConfigManager().Init();
    TimeRecord().Init();
    if (TimeRecord().mIsFirstLoginToday) GameData().ResetPropData();
}
