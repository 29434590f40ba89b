#pragma once
// The quiz's current question and its two answers.
#include <string>

namespace Empty {

struct QuesionLevelData {
    int id = 0;
    std::string question;
    std::string rightAnswer;
    std::string wrongAnswer;
};

}  // namespace Empty
