#pragma once
#include <cstdint>

#include "engine/core/Fields.h"

// The one fragile barrier kind; no operation branches on it.
enum class E_BarrierType : std::int32_t { Ice_Circle_Fragile = 0 };
JJ_ENUM(E_BarrierType, Ice_Circle_Fragile)
