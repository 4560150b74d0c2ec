// The kinds of coin picture a coin burst can show.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace OrvaneCore::Essential {

enum class CoinType : int32_t { StarCoin = 0, BlueDiamond = 1, Dollar = 2, Custom = 3 };

}  // namespace OrvaneCore::Essential

ORVANE_ENUM_NAMES(OrvaneCore::Essential::CoinType, {OrvaneCore::Essential::CoinType::StarCoin, "StarCoin"},
                  {OrvaneCore::Essential::CoinType::BlueDiamond, "BlueDiamond"},
                  {OrvaneCore::Essential::CoinType::Dollar, "Dollar"}, {OrvaneCore::Essential::CoinType::Custom, "Custom"})
