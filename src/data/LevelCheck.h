#pragma once
// The rules a level record must meet to be played, shared by the level controller and the check
// of the shipped tables. A record that breaks them is repaired to the nearest playable form and
// every rule broken is reported as one line:
//   - a task or fruit item that is not two decimal integers joined by '_': the item is skipped;
//   - a task needing 0 fruits or fewer (it could never receive juice): skipped;
//   - a task whose fruit kind is not in the mix (it could never be completed): skipped;
//   - a fruit item with a negative kind or a rate of 0 or less (it never spawns): skipped;
//   - a fruit item that takes the sum of the rates past kMaxTotalRate (the draw runs over it): skipped;
//   - more than kMaxTasks tasks: the first kMaxTasks are kept;
//   - a theme number outside kMinThemeId..kMaxThemeId: kDefaultThemeId is loaded instead;
//   - a fruit kind outside the art roster: reported only (it plays, without its own picture).
// A level left with no task cannot be completed; IsPlayable() is then false and the caller
// must not start it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSVLevel.h"

struct LevelTask {
    int typeId = 0;
    int needNum = 0;
};

struct LevelFruit {
    int typeId = 0;
    int rate = 0;
};

struct LevelCheck {
    static constexpr int kMaxTasks = 3;  // cup slots in the scene
    static constexpr int kMinThemeId = 1;
    static constexpr int kMaxThemeId = 4;
    static constexpr int kDefaultThemeId = 1;  // the theme the level controller starts with
    static constexpr int kMaxTotalRate = 2147483647;
    // Fruit kinds that have pictures: red 1-4, green 101-104, purple 201-204, yellow 301-304.
    static constexpr std::array<int, 16> kFruitRoster{1, 2, 3, 4, 101, 102, 103, 104,
                                                      201, 202, 203, 204, 301, 302, 303, 304};

    int themeId = kDefaultThemeId;
    std::vector<LevelTask> tasks;
    std::vector<LevelFruit> fruits;
    std::vector<std::string> problems;

    bool IsClean() const { return problems.empty(); }
    bool IsPlayable() const { return !tasks.empty(); }
    // The record with its theme and texts replaced by the repaired ones.
    VellUtils::EasyCSV::CSVLevel Repaired(const VellUtils::EasyCSV::CSVLevel& source) const;
};

LevelCheck CheckLevel(const VellUtils::EasyCSV::CSVLevel& level);

// Items "a_b" joined by ','; an item that is not two decimal integers joined by '_' is reported
// in *problems (as "<what> item ...") and skipped. The empty text has no items.
std::vector<std::pair<int, int>> ParseLevelItems(std::string_view text, std::string_view what,
                                                 std::vector<std::string>* problems);

std::string LevelItemsText(const std::vector<LevelTask>& tasks);
std::string LevelItemsText(const std::vector<LevelFruit>& fruits);
