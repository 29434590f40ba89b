#pragma once
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"

namespace VellUtils::EasyCSV {

// The data asset "CSVRoot/CSVRoot": the shipped tables, each text asset's name being its table's.
struct CSVRoot {
    static constexpr const char* kResourcePath = "CSVRoot/CSVRoot";
    std::vector<engine::TextAsset> textAssets;
    JJ_FIELDS(CSVRoot, textAssets)
};

}  // namespace VellUtils::EasyCSV
