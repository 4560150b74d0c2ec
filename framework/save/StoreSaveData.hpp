// The cosmetics store's state: owned and worn costumes and accessories. Saved in "/StoreSaveFile.orvane";
// loaded and saved with the rest, though nothing in the game reads it yet.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/BaseSaveData.hpp"
#include "framework/save/SaveReadReport.hpp"

namespace OrvaneCore::SaveSystem {

struct StoreSaveData : BaseSaveData {
    std::vector<std::string> CostumeList;
    std::string CurrentCostume;          // empty: none
    std::vector<std::string> AccessoryList;
    std::string CurrentAccessory;        // empty: none
    int LastUnlockedCosmeticLevel = 0;
};

std::string ToSaveJson(const StoreSaveData& data);
SaveReadReport FromSaveJson(std::string_view text, StoreSaveData& out);

}  // namespace OrvaneCore::SaveSystem
