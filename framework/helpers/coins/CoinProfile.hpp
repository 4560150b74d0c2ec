// One kind of coin and the picture its coins show (an interface sprite name: "circle", "icon:coin", …).
#pragma once
#include <string>

#include "framework/helpers/coins/CoinType.hpp"

namespace OrvaneCore::Essential {

struct CoinProfile {
    CoinType coinType = CoinType::StarCoin;
    std::string coinSprite;
};

}  // namespace OrvaneCore::Essential
