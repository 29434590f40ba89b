#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Fields.h"

namespace VellUtils::EasyCSV {

// A key/typed-value setting row. No table uses it; objectType has no cell conversion of its own
// and goes through CsvHelper::onConvertFieldValue.
struct CSVConfig {
    std::string objectKey;
    const std::type_info* objectType = nullptr;
    std::string objectValue;
    std::string desc;
    JJ_FIELDS(CSVConfig, objectKey, objectType, objectValue, desc)
};

}  // namespace VellUtils::EasyCSV
