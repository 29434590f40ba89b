/*
 * Loads the shipped tables into the CSV registry, keeps the level rows as a list and decides which
 * level a requested index really gives. Init has to run before the queries, which read the list it
 * builds and check the rows again on every call. A request passes through index wrapping, then a
 * forward search for a playable row, and ends at the built-in level if the search finds none.
 */
#include "data/ConfigManager.h"

#include <string>

#include "data/CSVRoot.h"
#include "data/CsvHelper.h"
#include "engine/core/Log.h"

using VellUtils::EasyCSV::CSVLevel;
using VellUtils::EasyCSV::CSVRoot;
using VellUtils::EasyCSV::CsvHelper;

namespace {
std::string LevelName(int position, const CSVLevel& level) {
    return "level index " + std::to_string(position) + " (id " + std::to_string(level.id) + ")";
}
}  // namespace

void ConfigManager::Init() {
    CsvHelper::Init(u',');

    if (const auto root = engine::LoadDataAsset<CSVRoot>(CSVRoot::kResourcePath)) {
        for (const engine::TextAsset& asset : root->textAssets) {
            // Create replaces a table of the same name, so this check is what lets an earlier
            // registration survive, also on a repeated Init.
            if (CsvHelper::Contains(asset.name)) continue;
            CsvHelper::Create(asset.name, asset.text, true, true);
        }
    } else {
        engine::Log::Error(std::string("ConfigManager: no data asset ") + CSVRoot::kResourcePath +
                           ", only tables registered earlier are used");
    }

    if (!CsvHelper::Contains(kLevelTable)) {
        engine::Log::Error(std::string("ConfigManager: no table ") + kLevelTable + ", the level list is empty");
    }
    mCsvLevel = CsvHelper::ConvertToList<CSVLevel>(kLevelTable, 2);

    // Faulty rows are logged but stay in the list, because removing one would shift the position
    // of every later level.
    for (std::size_t i = 0; i < mCsvLevel.size(); ++i) {
        const LevelCheck check = CheckLevel(mCsvLevel[i]);
        for (const std::string& problem : check.problems) {
            engine::Log::Error("CSVLevel " + LevelName(static_cast<int>(i), mCsvLevel[i]) + ": " + problem);
        }
    }
}

int ConfigManager::ThemeOfLevel(int lv) const {
    if (lv < 0 || lv >= static_cast<int>(mCsvLevel.size())) return -1;
    const CSVLevel& level = mCsvLevel[static_cast<std::size_t>(lv)];
    return CheckLevel(level).IsPlayable() ? level.themeId : -1;
}

CSVLevel ConfigManager::GetTargetLevelConfig(int lv) const {
    const int count = static_cast<int>(mCsvLevel.size());
    if (count == 0) {
        engine::Log::Error("GetTargetLevelConfig: no level loaded, the built-in level is played");
        return FallbackLevel();
    }
    int index = lv;
    if (lv < 0 || lv >= count) {
        // In C++ the result of % takes the sign of lv, hence the added count: with 5 levels, 7
        // gives 2 and -1 gives 4.
        index = ((lv % count) + count) % count;
        engine::Log::Error("GetTargetLevelConfig: level index " + std::to_string(lv) + " is beyond the " +
                           std::to_string(count) + " levels, level index " + std::to_string(index) + " is played");
    }
    // Tries each row once, starting at index and wrapping past the end: index 3 of 5 gives 3, 4,
    // 0, 1, 2.
    for (int step = 0; step < count; ++step) {
        const int position = (index + step) % count;
        const LevelCheck check = CheckLevel(mCsvLevel[static_cast<std::size_t>(position)]);
        if (!check.IsPlayable()) continue;
        if (step > 0) {
            engine::Log::Error("GetTargetLevelConfig: " + LevelName(index, mCsvLevel[static_cast<std::size_t>(index)]) +
                               " cannot be completed, " +
                               LevelName(position, mCsvLevel[static_cast<std::size_t>(position)]) + " is played");
        } else if (!check.IsClean()) {
            engine::Log::Warning("GetTargetLevelConfig: " + LevelName(position, mCsvLevel[static_cast<std::size_t>(position)]) +
                                 " has data errors, its repaired form is played");
        }
        return check.Repaired(mCsvLevel[static_cast<std::size_t>(position)]);
    }
    engine::Log::Error("GetTargetLevelConfig: no level can be completed, the built-in level is played");
    return FallbackLevel();
}

CSVLevel ConfigManager::FallbackLevel() {
    CSVLevel level;
    level.id = 0;
    level.themeId = LevelCheck::kDefaultThemeId;
    // Type 1 with 10 needed; the rates below add up to 100.
    level.juiceInfo = "1_10";
    level.fruits = "1_40,2_30,3_30";
    return level;
}
