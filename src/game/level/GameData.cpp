/*
 * Turns each scoring event into points, a bar fraction and a star stage, then posts the result for
 * listeners.
 */
#include "game/level/GameData.h"

#include <algorithm>

#include "data/DataManager.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

void GameData::ScoreDirty(std::int32_t counts) {
    std::int32_t gain = 0;
    // Fruits past the seventh all use the last entry: eight fruits give 20+30+40+50+60+70+80+80 =
    // 430.
    for (std::int32_t i = 0; i < counts; ++i) gain += scoreGainArr[static_cast<std::size_t>(std::min(i, 6))];
    mScore += gain;
    scorePg = std::min(static_cast<float>(mScore) / static_cast<float>(scoreStage.back()), 1.f);
    // Starting at -1, each threshold reached adds one: 8500 passes 4000 and 8000, so the stage is
    // 1. An unchanged stage is posted as -1, so a star is announced once.
    std::int32_t stage = -1;
    for (std::int32_t threshold : scoreStage) stage += threshold <= mScore ? 1 : 0;
    if (stage == stageIndex) {
        VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::Data_Score_Dirty, std::int32_t{-1});
    } else {
        stageIndex = stage;
        VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::Data_Score_Dirty, stage);
    }
}

void GameData::NextLv() { lv = LvAfter(lv); }

void GameData::ResetPropData() {
    DataManager& data = DataManager::I();
    for (E_PropType type : {E_PropType::Rainbow, E_PropType::Position, E_PropType::Knife, E_PropType::Bomb_Circle})
        data.PropDirty(type, 3);
    dailyGiftGiven = true;
}

void GameData::Init() {
    mScore = 0;
    stageIndex = -1;
}

void GameData::Reset() {
    mScore = 0;
    stageIndex = -1;
    scorePg = 0;
}
