#pragma once
// The player data: the prop inventory, loaded at start, changed through PropDirty and written at
// most once a frame by CheckSave.
#include <functional>
#include <string>

#include "data/DataSave.h"
#include "services/Singleton.h"

class DataManager : public VellUtils::Singleton<DataManager> {
public:
    static constexpr const char* kSaveKey = "GAME";
    // The tip's Chinese text (also its log line) and its string table key.
    static constexpr const char* kNoPropTip = "道具次数已用完，明日刷新";
    static constexpr const char* kNoPropTipKey = "tip_no_prop";

    void Init();
    void Load();
    void Save();
    void PropDirty(E_PropType type, int offsetNum);
    int GetPropNumByType(E_PropType type) const;
    bool IsCanUseProp(E_PropType type);
    void CheckSave();

    DataSave& Data() { return mData; }
    bool isDirty() const { return mIsDirty; }

    // How a tip reaches the player (the tip manager sets it); logged when unset.
    static inline std::function<void(const std::string&)> showTip;

    DataSave mData;
    bool mIsDirty = false;

private:
    bool hasRecord_ = false;
};
