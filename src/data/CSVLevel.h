#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace VellUtils::EasyCSV {

// One level of the table "CSVLevel". juiceInfo: tasks "typeId_needNum" joined by ',';
// fruits: the mix "typeId_rate" joined by ','. The list position, not id, orders the levels.
struct CSVLevel {
    int id = 0;
    int themeId = 0;
    std::string juiceInfo;
    std::string fruits;
    JJ_FIELDS(CSVLevel, id, themeId, juiceInfo, fruits)
};

}  // namespace VellUtils::EasyCSV
