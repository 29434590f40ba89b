#pragma once
// The designer tables: registers every table the data asset "CSVRoot/CSVRoot" lists and keeps
// the level list the level flow plays through.
#include <vector>

#include "data/CSVLevel.h"
#include "data/LevelCheck.h"
#include "services/Singleton.h"

class ConfigManager : public VellUtils::Singleton<ConfigManager> {
public:
    static constexpr const char* kLevelTable = "CSVLevel";

    // Levels in table order; a level is addressed by its position here, not by its id.
    std::vector<VellUtils::EasyCSV::CSVLevel> mCsvLevel;

    // Registers the listed tables not yet registered (the first asset of a name wins) and
    // rebuilds the level list, logging every data error of every level.
    void Init();

    // The level at position lv, always playable: an index outside the list wraps around it, a
    // level with data errors is given in its repaired form, one that cannot be completed is
    // replaced by the next playable level, and with no playable level at all the built-in
    // FallbackLevel() is given. Each of these is logged.
    VellUtils::EasyCSV::CSVLevel GetTargetLevelConfig(int lv) const;
    // The theme GetTargetLevelConfig(lv) will give, without its log lines; -1 when it would have
    // to stand in another level (out of range, unplayable, none loaded).
    int ThemeOfLevel(int lv) const;

    // One task and three kinds in the first theme: what is played when the tables give nothing.
    static VellUtils::EasyCSV::CSVLevel FallbackLevel();

private:
    friend class VellUtils::Singleton<ConfigManager>;
    ConfigManager() = default;
};
