#pragma once
// The player's progress across runs: the best score and stars of every level and the highest
// level passed, saved under its own key (GAMEProgressSave) and written at most once a frame by
// CheckSave. The level played at launch is not part of it: every run starts at level 1.
#include <cstdint>

#include "data/ProgressSave.h"
#include "services/Singleton.h"

class ProgressManager : public VellUtils::Singleton<ProgressManager> {
public:
    static constexpr const char* kSaveKey = "GAME";
    static constexpr std::int32_t kMaxStars = 3;

    // What a pass changed.
    struct PassResult {
        std::int32_t previousBest = 0;  // the best score before this pass (0 for a first pass)
        std::int32_t best = 0;          // the best score now
        bool newBest = false;           // this pass beat the earlier best (every first pass does)
    };

    // Loads the stored record for levelCount levels; values no pass can give (a level outside the
    // list, a score below 0, stars outside 0..3) are taken as defaults with a log line.
    void Init(std::int32_t levelCount);
    void Save();
    void CheckSave();

    // Records a pass of the level at position lv; a best never goes down.
    PassResult RecordPass(std::int32_t lv, std::int32_t score, std::int32_t stars);

    std::int32_t BestScore(std::int32_t lv) const;
    std::int32_t BestStars(std::int32_t lv) const;
    std::int32_t MaxPassedLv() const { return mData.maxPassedLv; }
    std::int32_t LevelCount() const { return levelCount_; }
    // A level the player may start from the level list: up to one past the highest passed.
    bool IsReachable(std::int32_t lv) const;

    const ProgressSave& Data() const { return mData; }
    bool isDirty() const { return mIsDirty; }

private:
    friend class VellUtils::Singleton<ProgressManager>;
    ProgressManager() = default;
    void Sanitize();

    ProgressSave mData;
    bool mIsDirty = false;
    std::int32_t levelCount_ = 0;
};
