// The saved level of every persistent upgrade and the saved counts of the upgrade buttons. Saved in
// "/UpgradeSaveFile.orvane".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/BaseSaveData.hpp"
#include "framework/save/SaveReadReport.hpp"
#include "framework/save/StringToInt.hpp"
#include "framework/save/UpgradeSave.hpp"

namespace OrvaneCore::SaveSystem {

struct UpgradeSaveData : BaseSaveData {
    std::vector<OrvaneGame::InGame::UpgradeSystem::UpgradeSave> UpgradeList;
    std::vector<OrvaneGame::InGame::UpgradeSystem::StringToInt> UpgradeButtonSaveList;
};

std::string ToSaveJson(const UpgradeSaveData& data);
SaveReadReport FromSaveJson(std::string_view text, UpgradeSaveData& out);

}  // namespace OrvaneCore::SaveSystem
