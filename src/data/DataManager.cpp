/*
 * Keeps the prop counts in memory and passes them to and from SaveManager under one key. PropDirty
 * changes a count, raises the dirty flag and announces the change, while the write itself waits
 * until CheckSave finds the flag raised.
 */
#include "data/DataManager.h"

#include <limits>

#include "data/Lang.h"
#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

// Only the first call starts from an empty record; a later one loads over the data already held.
void DataManager::Init() {
    if (!hasRecord_) {
        mData = DataSave{};
        hasRecord_ = true;
    }
    Load();
}

void DataManager::Load() {
    SaveManager::I().Load(kSaveKey, mData);
    // A count below 0 was never written by the game; reading it as such would block the prop for ever.
    for (auto& [type, count] : mData.propData) {
        if (count >= 0) continue;
        engine::Log::Warning("DataManager: saved count " + std::to_string(count) + " of prop kind " +
                             std::to_string(static_cast<int>(type)) + " is below 0; it loads as 0");
        count = 0;
    }
}

void DataManager::Save() { SaveManager::I().Save(kSaveKey, mData); }

// A kind without an entry starts at 0.
void DataManager::PropDirty(E_PropType type, int offsetNum) {
    int& count = mData.propData[type];
    // A saved count near the limit must not wrap into a negative inventory.
    if (__builtin_add_overflow(count, offsetNum, &count)) {
        // The builtin has already stored the wrapped sum, so it is replaced by the limit on the
        // side the offset points to.
        count = offsetNum > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        engine::Log::Warning("DataManager: count of prop kind " + std::to_string(static_cast<int>(type)) +
                             " reached its limit; it stays at " + std::to_string(count));
    }
    mIsDirty = true;
    VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::PropData_Dirty);
}

int DataManager::GetPropNumByType(E_PropType type) const {
    auto it = mData.propData.find(type);
    return it == mData.propData.end() ? 0 : it->second;
}

// Only asks and tells the player; taking the prop is a separate PropDirty call with a negative
// offset.
bool DataManager::IsCanUseProp(E_PropType type) {
    if (GetPropNumByType(type) > 0) return true;
    if (showTip) showTip(Lang::I().Tr(kNoPropTipKey));
    else engine::Log::Info(kNoPropTip);
    return false;
}

void DataManager::CheckSave() {
    if (!mIsDirty) return;
    // Lowered before saving, so a change made during the save raises it again for the next check.
    mIsDirty = false;
    Save();
}
