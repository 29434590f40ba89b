/*
 * Turns the text fields of a level record into task and fruit lists that keep the rules in
 * LevelCheck, and writes such lists back as text. ParseLevelItems deals with the syntax of an
 * item, CheckLevel with its meaning, and both add to one problems list in the order they find
 * things. The fruit mix has to be settled before the tasks, since a task is accepted only for a
 * kind already in the mix. Repaired then puts the kept lists into a copy of the record.
 */
#include "data/LevelCheck.h"

#include <algorithm>

#include "data/CsvHelper.h"

using VellUtils::EasyCSV::CSVLevel;

std::vector<std::pair<int, int>> ParseLevelItems(std::string_view text, std::string_view what,
                                                 std::vector<std::string>* problems) {
    std::vector<std::pair<int, int>> items;
    if (text.empty()) return items;
    for (std::string_view item : VellUtils::EasyCSV::detail::SplitComma(text)) {
        const auto bar = item.find('_');
        int32_t a = 0, b = 0;
        // The npos test has to come first: for an item without '_', such as "12", npos + 1 wraps
        // to 0 and both halves would read the whole item.
        const bool ok = bar != std::string_view::npos &&
                        VellUtils::EasyCSV::detail::ParseNumber(item.substr(0, bar), a) &&
                        VellUtils::EasyCSV::detail::ParseNumber(item.substr(bar + 1), b);
        if (!ok) {
            // A null problems only silences the report; the item is skipped either way.
            if (problems) {
                problems->push_back(std::string(what) + " item \"" + std::string(item) +
                                    "\" is not two integers joined by '_', skipped");
            }
            continue;
        }
        items.emplace_back(a, b);
    }
    return items;
}

LevelCheck CheckLevel(const CSVLevel& level) {
    LevelCheck check;
    auto& problems = check.problems;

    if (level.themeId < LevelCheck::kMinThemeId || level.themeId > LevelCheck::kMaxThemeId) {
        problems.push_back("theme " + std::to_string(level.themeId) + " does not exist, theme " +
                           std::to_string(LevelCheck::kDefaultThemeId) + " is used");
    } else {
        // themeId already holds the default, so a refused theme needs no assignment.
        check.themeId = level.themeId;
    }

    int totalRate = 0;
    for (const auto& [kind, rate] : ParseLevelItems(level.fruits, "fruit", &problems)) {
        const std::string item = std::to_string(kind) + "_" + std::to_string(rate);
        if (kind < 0) {
            problems.push_back("fruit item " + item + " has a negative kind, skipped");
            continue;
        }
        if (rate <= 0) {
            problems.push_back("fruit item " + item + " has a rate of " + std::to_string(rate) + " and never spawns, skipped");
            continue;
        }
        // Subtracting from the limit keeps the test itself from overflowing: with totalRate at
        // 2147483000 a rate of 647 still fits and 648 is refused. A refused item leaves totalRate
        // alone, so a smaller one after it can still fit.
        if (rate > LevelCheck::kMaxTotalRate - totalRate) {
            problems.push_back("fruit item " + item + " takes the mix's total rate past " +
                               std::to_string(LevelCheck::kMaxTotalRate) + ", skipped");
            continue;
        }
        totalRate += rate;
        if (std::find(LevelCheck::kFruitRoster.begin(), LevelCheck::kFruitRoster.end(), kind) ==
            LevelCheck::kFruitRoster.end()) {
            problems.push_back("fruit kind " + std::to_string(kind) + " has no picture");
        }
        // A kind listed twice stays as two entries: "1_30,1_20" keeps both and adds 50 to the
        // total.
        check.fruits.push_back({kind, rate});
    }
    if (check.fruits.empty()) problems.push_back("the fruit mix has no usable kind");

    // Looks at the accepted fruits, not at the text, so a fruit item "5_0" that was skipped also
    // rules out a task "5_3".
    const auto inMix = [&](int kind) {
        return std::any_of(check.fruits.begin(), check.fruits.end(), [&](const LevelFruit& f) { return f.typeId == kind; });
    };
    for (const auto& [kind, need] : ParseLevelItems(level.juiceInfo, "task", &problems)) {
        const std::string item = std::to_string(kind) + "_" + std::to_string(need);
        if (need <= 0) {
            problems.push_back("task " + item + " needs no fruit, skipped");
            continue;
        }
        if (!inMix(kind)) {
            problems.push_back("task " + item + " asks for fruit kind " + std::to_string(kind) +
                               " that the mix never spawns, skipped");
            continue;
        }
        check.tasks.push_back({kind, need});
    }
    // Counted after the skips, so a refused task takes no cup: four tasks with one refused leave
    // three and nothing is cut.
    if (static_cast<int>(check.tasks.size()) > LevelCheck::kMaxTasks) {
        problems.push_back(std::to_string(check.tasks.size()) + " tasks but only " + std::to_string(LevelCheck::kMaxTasks) +
                           " cups, the first " + std::to_string(LevelCheck::kMaxTasks) + " are kept");
        check.tasks.resize(LevelCheck::kMaxTasks);
    }
    if (check.tasks.empty()) problems.push_back("no playable task, the level cannot be completed");
    return check;
}

// source should be the record this check was made from: its other fields are copied as they are,
// and nothing here compares the two.
CSVLevel LevelCheck::Repaired(const CSVLevel& source) const {
    CSVLevel out = source;
    out.themeId = themeId;
    out.juiceInfo = LevelItemsText(tasks);
    out.fruits = LevelItemsText(fruits);
    return out;
}

namespace {
// second picks the number written after '_'. The result is in the form ParseLevelItems reads:
// kinds 1 and 2 with 30 and 20 give "1_30,2_20", and an empty list gives the empty text.
template <class Item, class F>
std::string JoinItems(const std::vector<Item>& items, F&& second) {
    std::string text;
    for (const Item& item : items) {
        if (!text.empty()) text += ',';
        text += std::to_string(item.typeId) + "_" + std::to_string(second(item));
    }
    return text;
}
}  // namespace

std::string LevelItemsText(const std::vector<LevelTask>& tasks) {
    return JoinItems(tasks, [](const LevelTask& t) { return t.needNum; });
}

std::string LevelItemsText(const std::vector<LevelFruit>& fruits) {
    return JoinItems(fruits, [](const LevelFruit& f) { return f.rate; });
}
