#pragma once
// What the player achieved, as saved: per level position the best score and stars, and the
// highest level position passed (-1 before the first pass). In JSON the levels are an object
// keyed by the position: {"levels":{"0":{"bestScore":9120,"bestStars":2}},"maxPassedLv":0}.
#include <cstdint>
#include <map>

#include "engine/core/Fields.h"

struct S_LevelBest {
    std::int32_t bestScore = 0;
    std::int32_t bestStars = 0;
    JJ_FIELDS(S_LevelBest, bestScore, bestStars)
};

struct ProgressSave {
    std::map<std::int32_t, S_LevelBest> levels;
    std::int32_t maxPassedLv = -1;
    JJ_FIELDS(ProgressSave, levels, maxPassedLv)
};
