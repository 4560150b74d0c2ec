// The titles doors show under their value, one per kind of upgrade.
#pragma once
#include <string>

#include "engine/content/Asset.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "game/doors/UpgradeType.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class UpgradeDoorDescriptions final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // descriptionDict

    // The title of `targetType`; empty when the dictionary has none.
    std::string GetDescription(UpgradeType targetType) const;

    Orvane::Variable::SerializedDictionary<UpgradeType, std::string> descriptionDict;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
