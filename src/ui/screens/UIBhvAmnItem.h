#pragma once
// One step of a UIBhvAmn sequence: what it animates, from where to where, for how long, and
// whether it waits for the steps before it.
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

enum class E_ActionType : std::int32_t { Move = 0, Scale = 1, Rotate = 2, Alpha = 3 };
JJ_ENUM(E_ActionType, Move, Scale, Rotate, Alpha)

enum class E_UIBhvAmn : std::int32_t { Append = 0, Join = 1 };
JJ_ENUM(E_UIBhvAmn, Append, Join)

struct UIBhvAmnItem {
    E_ActionType actionType = E_ActionType::Move;
    bool isWorld = false;
    // Set at once when the sequence is built; Alpha uses z only.
    engine::Vector3 from{0, 0, 0};
    // Rotate: the turn in degrees; Alpha: z only.
    engine::Vector3 to{0, 0, 0};
    E_UIBhvAmn joinType = E_UIBhvAmn::Join;
    float runTime = 0;
    // Lowest first.
    std::int32_t priority = 1;

    JJ_FIELDS(UIBhvAmnItem, actionType, isWorld, from, to, joinType, runTime, priority)
};
