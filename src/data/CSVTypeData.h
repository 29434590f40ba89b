#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace VellUtils::EasyCSV {

// One row of the companion catalogue "CSVTypeData": `type` is the tab, `typeId` the entry code
// (its last two digits are the entry's 1-based place in the tab), `id` the row's position.
struct CSVTypeData {
    int id = 0;
    std::string type;
    int typeId = 0;
    std::string name;
    std::string description;
    JJ_FIELDS(CSVTypeData, id, type, typeId, name, description)
};

}  // namespace VellUtils::EasyCSV
