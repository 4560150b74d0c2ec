// Per upgrade name, how many levels were gained by watching a rewarded advert: such levels raise the
// level but not the price. Filled from the upgrade save record and written back to it whenever a count
// changes, so a crash never loses one.
#pragma once
#include <string>

#include "framework/helpers/SerializedDictionary.hpp"

namespace OrvaneGame::InGame::UpgradeSystem {

class UpgradeStatic {
public:
    using ButtonDictionary = Orvane::Variable::SerializedDictionary<std::string, int>;

    static ButtonDictionary& UpgradeButtonDictionary();
    // The fill ratio last published by a partial upgrade button.
    static float PartialUpgradeButtonRatio;

    // The rewarded count of an upgrade; a name without one gets an entry of 0, written with the next save.
    static int GetUpgradeButtonValue(const std::string& id);
    // One more rewarded level of `id`, saved at once.
    static void AddRewardedLevel(const std::string& id);
    // Replaces the counts with the save record's.
    static void SetButtonUpgradeDict();
    // Writes the counts into the save record and the record to its file.
    static void SaveButtonUpgradeDict();
};

// Names of upgrades some code refers to; the upgrades themselves are authored assets.
struct UpgradeKeys {
    static constexpr const char* FireRate = "FireRate";
    static constexpr const char* BulletPower = "Bullet_Power";
};

}  // namespace OrvaneGame::InGame::UpgradeSystem
