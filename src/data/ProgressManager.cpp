/*
 * Holds the player's best results in memory and moves them to and from the preference store
 * through SaveManager. Init has to run first: it sets the level count that positions are tested
 * against, and while that is 0 RecordPass refuses every level. RecordPass changes memory and
 * raises the dirty flag; the write follows at the next CheckSave.
 */
#include "data/ProgressManager.h"

#include <algorithm>
#include <string>

#include "data/SaveManager.h"
#include "engine/core/Log.h"

void ProgressManager::Init(std::int32_t levelCount) {
    levelCount_ = std::max(levelCount, 0);
    // Load leaves its target as it is when nothing readable is stored, so without this reset a
    // second Init would keep the earlier values.
    mData = ProgressSave{};
    mIsDirty = false;
    SaveManager::I().Load(kSaveKey, mData);
    Sanitize();
}

// Repairs the loaded copy without raising the dirty flag, so the stored text keeps its old values
// until something else causes a save.
void ProgressManager::Sanitize() {
    const auto warn = [](const std::string& what) { engine::Log::Warning("ProgressManager: saved " + what); };
    for (auto it = mData.levels.begin(); it != mData.levels.end();) {
        const std::int32_t lv = it->first;
        S_LevelBest& best = it->second;
        if (lv < 0 || lv >= levelCount_) {
            warn("level " + std::to_string(lv) + " is not in the level list; it is dropped");
            // erase invalidates the iterator and returns the next one, so this path must skip the
            // ++it below.
            it = mData.levels.erase(it);
            continue;
        }
        if (best.bestScore < 0) {
            warn("best score " + std::to_string(best.bestScore) + " of level " + std::to_string(lv) + " loads as 0");
            best.bestScore = 0;
        }
        if (best.bestStars < 0 || best.bestStars > kMaxStars) {
            warn("best stars " + std::to_string(best.bestStars) + " of level " + std::to_string(lv) + " load as 0");
            best.bestStars = 0;
        }
        ++it;
    }
    if (mData.maxPassedLv < -1 || mData.maxPassedLv >= levelCount_) {
        warn("highest level passed " + std::to_string(mData.maxPassedLv) + " is not in the level list; it loads as none");
        mData.maxPassedLv = -1;
    }
}

void ProgressManager::Save() { SaveManager::I().Save(kSaveKey, mData); }

void ProgressManager::CheckSave() {
    if (!mIsDirty) return;
    mIsDirty = false;
    Save();
}

ProgressManager::PassResult ProgressManager::RecordPass(std::int32_t lv, std::int32_t score, std::int32_t stars) {
    PassResult result;
    if (lv < 0 || lv >= levelCount_) {
        engine::Log::Warning("ProgressManager: a pass of level " + std::to_string(lv) + " outside the level list is not kept");
        return result;
    }
    // Has to be asked before operator[] on the next line, which inserts a missing level.
    const bool first = mData.levels.find(lv) == mData.levels.end();
    S_LevelBest& best = mData.levels[lv];
    result.previousBest = best.bestScore;
    // After a best of 9120, another 9120 is not a new best, while 9121 is.
    result.newBest = first || score > best.bestScore;
    best.bestScore = std::max(best.bestScore, std::max(score, 0));
    // Score and stars are raised separately, so the two bests may come from different passes.
    best.bestStars = std::max(best.bestStars, std::clamp(stars, 0, kMaxStars));
    result.best = best.bestScore;
    mData.maxPassedLv = std::max(mData.maxPassedLv, lv);
    mIsDirty = true;
    return result;
}

std::int32_t ProgressManager::BestScore(std::int32_t lv) const {
    auto it = mData.levels.find(lv);
    return it == mData.levels.end() ? 0 : it->second.bestScore;
}

std::int32_t ProgressManager::BestStars(std::int32_t lv) const {
    auto it = mData.levels.find(lv);
    return it == mData.levels.end() ? 0 : it->second.bestStars;
}

bool ProgressManager::IsReachable(std::int32_t lv) const {
    // With nothing passed maxPassedLv is -1, which opens level 0 alone; at 4 it opens 0 to 5, if
    // the list is that long.
    return lv >= 0 && lv < levelCount_ && lv <= mData.maxPassedLv + 1;
}
