// Which picture the coins of a burst show: the profile of the current coin type, else the first profile.
#pragma once
#include <vector>

#include "engine/content/Asset.hpp"
#include "framework/helpers/coins/CoinProfile.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Essential {

class CoinSpawnerData final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // currentCoinType, coinProfileList

    // The first profile of currentCoinType, else the first of the list; nullptr for an empty list (the
    // coins then keep the picture of their template).
    const CoinProfile* GetCoinProfile() const;

    CoinType currentCoinType = CoinType::StarCoin;
    std::vector<CoinProfile> coinProfileList;
};

}  // namespace OrvaneCore::Essential
