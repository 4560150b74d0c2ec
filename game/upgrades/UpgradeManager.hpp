// Owns a run-time copy of every authored upgrade, restores their levels from the upgrade save record,
// hands the copies out by name and writes the record whenever a level is gained.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Events.hpp"
#include "framework/core/ManagerBase.hpp"
#include "game/upgrades/UpgradeData.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneGame::InGame::UpgradeSystem {

class UpgradeManager : public OrvaneCore::Managers::ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Construct() override;
    void StartInitialization() override;

    // The run-time copy of the named upgrade; nullptr for an unknown name.
    UpgradeData* GetUpgradeData(const std::string& upgradeName) const;
    // Writes the copy's level into the save record and the record to its file; an unknown name does nothing.
    void Save(const std::string& upgradeName);

    std::vector<std::shared_ptr<UpgradeData>> upgradeList;   // the authored upgrades

private:
    std::unordered_map<std::string, std::shared_ptr<UpgradeData>> _upgradeDataDict;
    Engine::ConnectionList _saveHandlers;
};

}  // namespace OrvaneGame::InGame::UpgradeSystem
