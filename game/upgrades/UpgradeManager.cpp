#include "game/upgrades/UpgradeManager.hpp"

#include <algorithm>
#include <unordered_set>

#include "engine/content/Content.hpp"
#include "engine/content/Registration.hpp"
#include "game/flow/GameManager.hpp"
#include "game/upgrades/UpgradeStatic.hpp"

namespace OrvaneGame::InGame::UpgradeSystem {

ORVANE_REGISTER_COMPONENT(UpgradeManager)

void UpgradeManager::Fields(Engine::FieldVisitor& v) { v.Field("upgradeList", &UpgradeManager::upgradeList); }

void UpgradeManager::OnValidate(Engine::LoadContext& ctx) {
    // Names are the keys of the copies and of the save entries: two upgrades of one name would share them.
    std::unordered_set<std::string> names;
    for (const auto& authored : upgradeList) {
        if (!authored) ctx.Error("upgradeList holds an empty entry");
        else if (!names.insert(authored->UpgradeName()).second)
            ctx.Error("upgradeList holds two upgrades named '" + authored->UpgradeName() + "'");
    }
}

void UpgradeManager::Construct() {
    MakeSingleton<UpgradeManager>();
    for (const auto& authored : upgradeList) {
        if (!authored) continue;
        auto copy = Engine::Content::CopyAsset<UpgradeData>(authored->Name());
        copy->SyncCurrentCost();
        const std::string name = copy->UpgradeName();
        // The first listener, so the level is saved before anyone else hears of it.
        _saveHandlers += copy->OnUpgrade.Add([this, name](int) { Save(name); });
        _upgradeDataDict[name] = std::move(copy);
    }
}

void UpgradeManager::StartInitialization() {
    auto gm = OrvaneCore::Managers::Singleton::Get<Managers::GameManager>();
    if (!gm) return;
    std::unordered_set<std::string> restored;
    for (const auto& saved : gm->UpgradeSaveData().UpgradeList) {
        UpgradeData* data = GetUpgradeData(saved.UpgradeKey);
        // Unknown names stay in the record untouched; of a name saved twice the first entry counts, the one
        // Save writes.
        if (!data || !restored.insert(saved.UpgradeKey).second) continue;
        data->SetUpgradeLevel(std::clamp(saved.UpgradeLevel, 0, std::max(data->MaxLevel(), 0)));
        data->SyncCurrentCost();
    }
}

UpgradeData* UpgradeManager::GetUpgradeData(const std::string& upgradeName) const {
    auto it = _upgradeDataDict.find(upgradeName);
    return it == _upgradeDataDict.end() ? nullptr : it->second.get();
}

void UpgradeManager::Save(const std::string& upgradeName) {
    const UpgradeData* data = GetUpgradeData(upgradeName);
    if (!data) return;
    auto gm = OrvaneCore::Managers::Singleton::Get<Managers::GameManager>();
    if (!gm) return;
    auto& list = gm->UpgradeSaveData().UpgradeList;
    auto it = std::find_if(list.begin(), list.end(), [&](const UpgradeSave& s) { return s.UpgradeKey == upgradeName; });
    if (it != list.end()) it->UpgradeLevel = data->UpgradeLevel();
    else list.emplace_back(upgradeName, data->UpgradeLevel());
    gm->SaveUpgrade();
}

}  // namespace OrvaneGame::InGame::UpgradeSystem
