#pragma once
// The reward tag thrown by AmnCommon::FlyTag, and the pool it comes from.
#include <cstdint>

#include "engine/core/Fields.h"
#include "services/pool/E_EasyPollType.h"

enum class E_CoinType : std::int32_t { Coin = 0, Money = 1 };
JJ_ENUM(E_CoinType, Coin, Money)

// UICoinTag for Coin, UIRBTag for Money.
inline const char* PoolNameOf(E_CoinType type) {
    return type == E_CoinType::Money ? E_EasyPollType::UIRBTag : E_EasyPollType::UICoinTag;
}
