#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace VellUtils::EasyCSV {

// One two-answer question of the companion quiz "CSVQuesion"; ids count from 0.
struct CSVQuesion {
    int id = 0;
    std::string description;
    std::string rightAnswer;
    std::string wrongAnswer;
    JJ_FIELDS(CSVQuesion, id, description, rightAnswer, wrongAnswer)
};

}  // namespace VellUtils::EasyCSV
