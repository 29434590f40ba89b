#pragma once
// The companion app's list of tables, kept as the data asset "config/EpConfigManagerSettings".
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"

namespace Empty {

struct EpConfigManagerSettings {
    static constexpr const char* kPath = "config/EpConfigManagerSettings";
    std::vector<engine::TextAsset> csvList;
    JJ_FIELDS(EpConfigManagerSettings, csvList)
};

}  // namespace Empty
