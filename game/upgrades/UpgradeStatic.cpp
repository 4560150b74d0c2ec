/*
 * Keeps one process-wide table of counts by name and copies it to and from a list in the game
 * manager's upgrade save record. Saving rebuilds that list from the table alone, so
 * SetButtonUpgradeDict has to run before the first save, or stored counts are replaced by whatever
 * memory holds.
 */
#include "game/upgrades/UpgradeStatic.hpp"

#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"

namespace OrvaneGame::InGame::UpgradeSystem {

float UpgradeStatic::PartialUpgradeButtonRatio = 0.0f;

UpgradeStatic::ButtonDictionary& UpgradeStatic::UpgradeButtonDictionary() {
    static ButtonDictionary dictionary;
    return dictionary;
}

int UpgradeStatic::GetUpgradeButtonValue(const std::string& id) { return UpgradeButtonDictionary()[id]; }

void UpgradeStatic::AddRewardedLevel(const std::string& id) {
    ++UpgradeButtonDictionary()[id];
    SaveButtonUpgradeDict();
}

// The table is cleared before the game manager is looked up, so without a manager it ends up
// empty.
void UpgradeStatic::SetButtonUpgradeDict() {
    ButtonDictionary& dictionary = UpgradeButtonDictionary();
    dictionary.Clear();
    auto gm = OrvaneCore::Managers::Singleton::Get<Managers::GameManager>();
    if (!gm) return;
    // A name saved twice keeps its first count (the file was not written by this game).
    for (const auto& saved : gm->UpgradeSaveData().UpgradeButtonSaveList) dictionary.TryAdd(saved.Key, saved.Value);
}

void UpgradeStatic::SaveButtonUpgradeDict() {
    auto gm = OrvaneCore::Managers::Singleton::Get<Managers::GameManager>();
    if (!gm) return;
    auto& list = gm->UpgradeSaveData().UpgradeButtonSaveList;
    list.clear();
    for (const auto& entry : UpgradeButtonDictionary()) list.emplace_back(entry.key, entry.value);
    gm->SaveUpgrade();
}

}  // namespace OrvaneGame::InGame::UpgradeSystem
