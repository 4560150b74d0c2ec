// The saved level of one persistent upgrade, kept in the upgrade save record.
#pragma once
#include <string>
#include <utility>

namespace OrvaneGame::InGame::UpgradeSystem {

struct UpgradeSave {
    std::string UpgradeKey;   // the upgrade's name
    int UpgradeLevel = 0;

    UpgradeSave() = default;
    UpgradeSave(std::string upgradeKey, int upgradeLevel) : UpgradeKey(std::move(upgradeKey)), UpgradeLevel(upgradeLevel) {}
    bool operator==(const UpgradeSave&) const = default;
};

}  // namespace OrvaneGame::InGame::UpgradeSystem
