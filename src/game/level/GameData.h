#pragma once
// The level index and the score of the current level with its three star thresholds.
#include <array>
#include <cstdint>

#include "services/Singleton.h"

class GameData : public VellUtils::Singleton<GameData> {
public:

    std::int32_t mScore = 0;
    // Points for the 1st, 2nd, ... 7th fruit of one scoring event; every further fruit 80.
    std::array<std::int32_t, 7> scoreGainArr{20, 30, 40, 50, 60, 70, 80};
    std::array<std::int32_t, 3> scoreStage{4000, 8000, 12000};
    // Highest threshold reached (0..2), -1 for none.
    std::int32_t stageIndex = -1;
    // mScore / 12000, at most 1: the HUD bar.
    float scorePg = 0;
    // Position of the current level in the level list; 0 at every launch, never saved.
    std::int32_t lv = 0;

    std::int32_t score() const { return mScore; }
    // Adds the points of `counts` fruits and posts "Data_Score_Dirty" with the newly reached
    // star (or -1).
    void ScoreDirty(std::int32_t counts);
    // The levels of one cycle; the index runs 0..12 and back to 0.
    static constexpr std::int32_t kLevelCount = 13;
    void NextLv();
    static std::int32_t LvAfter(std::int32_t lv) { return lv + 1 > kLevelCount - 1 ? 0 : lv + 1; }
    // The current level is the cycle's last: passing it starts the cycle over.
    bool IsLastLv() const { return lv >= kLevelCount - 1; }
    // The daily gift: three more of each HUD prop.
    void ResetPropData();
    // Set by the daily gift until the HUD has told the player about it.
    bool dailyGiftGiven = false;
    void Init();
    void Reset();
};
