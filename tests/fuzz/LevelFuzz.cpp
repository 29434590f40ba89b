// libFuzzer target for the level and task texts through the level check (preset "fuzz").
// Input: byte 0 is the theme number, the rest is "<tasks>|<fruits>". Besides not crashing, it
// checks what the level controller relies on: at most three tasks, each needing fruit of a kind
// the mix spawns, positive rates whose sum fits the draw, and a repaired form that checks clean.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/CSVLevel.h"
#include "data/LevelCheck.h"
#include "engine/core/Log.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto bar = text.find('|');
    VellUtils::EasyCSV::CSVLevel level;
    level.id = 1;
    level.themeId = static_cast<std::int8_t>(data[0]);
    level.juiceInfo = std::string(text.substr(0, bar));
    level.fruits = bar == std::string_view::npos ? std::string() : std::string(text.substr(bar + 1));

    const LevelCheck check = CheckLevel(level);
    Check(check.themeId >= LevelCheck::kMinThemeId && check.themeId <= LevelCheck::kMaxThemeId, "theme in range");
    Check(check.tasks.size() <= static_cast<std::size_t>(LevelCheck::kMaxTasks), "at most three tasks");
    std::int64_t total = 0;
    for (const auto& f : check.fruits) {
        Check(f.rate > 0 && f.typeId >= 0, "kept fruit kinds spawn");
        total += f.rate;
    }
    Check(total <= LevelCheck::kMaxTotalRate, "the rates' sum fits the draw");
    for (const auto& t : check.tasks) {
        Check(t.needNum > 0, "every task needs fruit");
        bool inMix = false;
        for (const auto& f : check.fruits) inMix = inMix || f.typeId == t.typeId;
        Check(inMix, "every task's kind is in the mix");
    }
    const LevelCheck again = CheckLevel(check.Repaired(level));
    Check(again.tasks.size() == check.tasks.size() && again.fruits.size() == check.fruits.size(),
          "the repaired form keeps its tasks and mix");
    for (const auto& p : again.problems) {
        // Only a kind without a picture, or a level with nothing left to play, may still be reported.
        Check(p.find("has no picture") != std::string::npos || !check.IsPlayable() || check.fruits.empty(),
              "the repaired form checks clean");
    }
    return 0;
}
