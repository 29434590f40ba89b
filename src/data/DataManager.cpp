#include "data/DataManager.h"

#include "data/SaveManager.h"
#include "engine/core/Log.h"
#include "services/GlobalEvent.h"
#include "services/GlobalEvents.h"

void DataManager::Init() {
    if (!hasRecord_) {
        mData = DataSave{};
        hasRecord_ = true;
    }
    Load();
}

void DataManager::Load() { SaveManager::I().Load(kSaveKey, mData); }

void DataManager::Save() { SaveManager::I().Save(kSaveKey, mData); }

void DataManager::PropDirty(E_PropType type, int offsetNum) {
    mData.propData[type] += offsetNum;
    mIsDirty = true;
    VellEvents::GlobalEvent::Dispatcher(VellEvents::GlobalEvents::PropData_Dirty);
}

int DataManager::GetPropNumByType(E_PropType type) const {
    auto it = mData.propData.find(type);
    return it == mData.propData.end() ? 0 : it->second;
}

bool DataManager::IsCanUseProp(E_PropType type) {
    if (GetPropNumByType(type) > 0) return true;
    if (showTip) showTip(kNoPropTip);
    else engine::Log::Info(kNoPropTip);
    return false;
}

void DataManager::CheckSave() {
    if (!mIsDirty) return;
    mIsDirty = false;
    Save();
}
