/*
 * Turns a door's kind of upgrade into the title text it displays, using a dictionary filled from
 * content.
 */
#include "game/doors/UpgradeDoorDescriptions.hpp"

#include "engine/content/Registration.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_ASSET(UpgradeDoorDescriptions)

void UpgradeDoorDescriptions::Fields(Engine::FieldVisitor& v) {
    v.Field("descriptionDict", &UpgradeDoorDescriptions::descriptionDict);
}

std::string UpgradeDoorDescriptions::GetDescription(UpgradeType targetType) const {
    const std::string* text = descriptionDict.Find(targetType);
    // The text is returned as a copy, so a caller's title does not depend on the dictionary entry
    // living on.
    return text ? *text : std::string();
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
