#pragma once
// One juice task: a fruit kind and how many of its fruits the cup needs. Handed out by value;
// the level controller's task list holds the current counts.
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

struct S_TaskInfo {
    bool isComplete = false;
    std::int32_t leftNum = 0;
    std::int32_t typeId = 0;
    std::int32_t needNum = 0;
    std::int32_t ownNum = 0;

    S_TaskInfo() = default;
    S_TaskInfo(std::int32_t ti, std::int32_t nn, std::int32_t on);

    // Share of the need counted so far (0..1).
    float PG() const;
    // Counts numOffset more fruits, never beyond the need; a full task stays as it is.
    void OwnNumDirty(std::int32_t numOffset);

    // The water takes the colour of the task fruit's family; the surface is a lighter tone of it.
    engine::Color colorWater() const;
    engine::Color colorSurface() const;

    bool operator==(const S_TaskInfo&) const = default;
    JJ_FIELDS(S_TaskInfo, isComplete, leftNum, typeId, needNum, ownNum)
};
