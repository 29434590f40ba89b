/*
 * Loads the tables into static lists that outlive any one manager and are read without an
 * instance. Waking claims the instance slot and leads through AutoLoad to Init, which runs its
 * body once until Reset clears the flag.
 */
#include "companion/EpConfigManager.h"

#include "companion/EpConfigManagerSettings.h"
#include "data/CsvHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Empty {

using VellUtils::EasyCSV::CsvHelper;

void EpConfigManager::Awake() {
    // The slot is filled before AutoLoad, which goes through Instance() and would otherwise create
    // another manager. A live earlier manager keeps the slot.
    if (!instance_ || instance_.Get()->IsDestroying()) instance_ = this;
    // The app's scene wakes this first of its objects, so the tables are there before any window fills.
    AutoLoad();
}

EpConfigManager* EpConfigManager::Instance() {
    if (EpConfigManager* m = instance_.Get(); m && !m->IsDestroying()) return m;
    auto* go = engine::GameObject::Create("[EpConfigManager]");
    auto* m = go->AddComponent<EpConfigManager>();
    instance_ = m;
    return m;
}

void EpConfigManager::AutoLoad() { Instance()->Init(); }

void EpConfigManager::Init() {
    if (hasLoaded) return;
    // Set before the work, so a nested or later call returns at once.
    hasLoaded = true;
    engine::OnProcessReset(&Reset);
    if (auto settings = engine::LoadDataAsset<EpConfigManagerSettings>(EpConfigManagerSettings::kPath)) {
        csvList = settings->csvList;
    } else {
        engine::Log::Info(std::string("EpConfigManager: no ") + EpConfigManagerSettings::kPath +
                          ", using the scene's table list");
    }
    CsvHelper::Init(u',');
    for (const engine::TextAsset& asset : csvList) {
        // Unnamed tables are skipped, and so is a name CsvHelper already has: of two tables with
        // one name, the first stays.
        if (asset.name.empty() || CsvHelper::Get(asset.name)) continue;
        CsvHelper::Create(asset.name, asset.text, true, true);
    }
    epCSVTypeDataList = CsvHelper::ConvertToList<VellUtils::EasyCSV::CSVTypeData>("CSVTypeData", 2);
    epCSVQuesionList = CsvHelper::ConvertToList<VellUtils::EasyCSV::CSVQuesion>("CSVQuesion", 2);
    engine::Log::Info("Load Config Succeed!" + std::to_string(epCSVTypeDataList.size()));
}

// The pointer leads into the shared list, so it must not be kept past Reset.
const VellUtils::EasyCSV::CSVTypeData* EpConfigManager::GetTypeData(int id) {
    for (const auto& r : epCSVTypeDataList)
        if (r.id == id) return &r;
    return nullptr;
}

const VellUtils::EasyCSV::CSVQuesion* EpConfigManager::GetCSVQuesion(int id) {
    for (const auto& r : epCSVQuesionList)
        if (r.id == id) return &r;
    return nullptr;
}

void EpConfigManager::Reset() {
    hasLoaded = false;
    epCSVTypeDataList.clear();
    epCSVQuesionList.clear();
    instance_.Reset();
}

}  // namespace Empty
