#pragma once
// Loads the companion app's tables once per process: the catalogue "CSVTypeData" and the quiz
// "CSVQuesion", from the tables the settings asset lists (or the component's own list when the
// asset is missing).
#include <vector>

#include "data/CSVQuesion.h"
#include "data/CSVTypeData.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace Empty {

class EpConfigManager : public engine::Component {
public:

    static inline bool hasLoaded = false;
    static inline std::vector<VellUtils::EasyCSV::CSVTypeData> epCSVTypeDataList;
    static inline std::vector<VellUtils::EasyCSV::CSVQuesion> epCSVQuesionList;

    // The tables to load when the settings asset is missing.
    std::vector<engine::TextAsset> csvList;

    // The scene's manager (made as "[EpConfigManager]" when the scene has none).
    static EpConfigManager* Instance();
    // Init on that manager. Runs when the manager wakes: the app's scene makes it first, so the
    // tables are loaded before the home window fills its first panel.
    static void AutoLoad();
    void Init();

    // The first record whose id is `id`, or nullptr.
    static const VellUtils::EasyCSV::CSVTypeData* GetTypeData(int id);
    static const VellUtils::EasyCSV::CSVQuesion* GetCSVQuesion(int id);

    // Forgets what was loaded (registered as a process reset once the tables load).
    static void Reset();

    void Awake() override;

private:
    static inline engine::InstanceSlot<EpConfigManager> instance_;
};

}  // namespace Empty
