#pragma once
// The player's prop inventory as saved. In JSON the map is an object keyed by the kind's number:
// {"propData":{"3":3,"5":2}}; a text without propData reads as an empty inventory.
#include <map>

#include "data/E_PropType.h"
#include "engine/core/Fields.h"

struct DataSave {
    std::map<E_PropType, int> propData;
    JJ_FIELDS(DataSave, propData)
};
