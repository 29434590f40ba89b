/*
 * Tracks one task's progress, keeping its counts and completion flag in step, and derives the fill
 * fraction and cup colours.
 */
#include "game/level/S_TaskInfo.h"

#include <algorithm>

#include "game/level/S_FruitInfo.h"

S_TaskInfo::S_TaskInfo(std::int32_t ti, std::int32_t nn, std::int32_t on)
    : isComplete(false), leftNum(nn - on), typeId(ti), needNum(nn), ownNum(on) {}

float S_TaskInfo::PG() const {
    // A task needing nothing never fills (the level data must not hold one).
    if (needNum == 0) return 0.f;
    return static_cast<float>(ownNum) / static_cast<float>(needNum);
}

void S_TaskInfo::OwnNumDirty(std::int32_t numOffset) {
    if (ownNum >= needNum) return;
    // Surplus is cut off at the need: 9 of 10 plus 3 gives 10, with 0 left.
    ownNum = std::min(needNum, ownNum + numOffset);
    leftNum = needNum - ownNum;
    isComplete = leftNum <= 0;
}

engine::Color S_TaskInfo::colorWater() const { return FruitFamilyColor(typeId / 100); }

// Lightens the water colour by adding to each channel: red becomes (1.45, 0.45, 0.45, 2).
engine::Color S_TaskInfo::colorSurface() const { return colorWater() + engine::Color(0.45f, 0.45f, 0.45f, 1.f); }
