#pragma once
// One fruit kind of a level's mix: its family (type), its number within the family (id) and its
// spawn weight (rate). The kind code typeId = type * 100 + id is the number the level data uses.
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

// The colour of a family (kind code / 100): 0 red, 1 green, 2 purple, any other yellow. Fruits
// burst and pour their juice in it, and a cup's water takes the same colour.
constexpr engine::Color FruitFamilyColor(int family) {
    switch (family) {
    case 0: return {1, 0, 0, 1};
    case 1: return {0, 1, 0, 1};
    case 2: return {0.6862745f, 0, 0.6862745f, 1};
    default: return {1, 1, 0, 1};
    }
}

struct S_FruitInfo {
    std::int32_t type = 0;
    std::int32_t id = 0;
    std::int32_t rate = 0;

    constexpr S_FruitInfo() = default;
    constexpr S_FruitInfo(std::int32_t inType, std::int32_t inId, std::int32_t inRate)
        : type(inType), id(inId), rate(inRate) {}

    constexpr std::int32_t typeId() const { return type * 100 + id; }
    constexpr engine::Color aimColor() const { return FruitFamilyColor(type); }

    constexpr bool operator==(const S_FruitInfo&) const = default;
    JJ_FIELDS(S_FruitInfo, type, id, rate)
};
