/*
 * Entry hands speedValue to the player with the override flag on; exit hands over 0 with the flag
 * off. The zone must keep listening in between, because that exit call is what ends the override.
 */
#include "game/player/interactables/SpeedOverrideZoneInteractable.hpp"

#include "engine/content/Registration.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(SpeedOverrideZoneInteractable)

void SpeedOverrideZoneInteractable::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("speedValue", &SpeedOverrideZoneInteractable::speedValue);
}

void SpeedOverrideZoneInteractable::PlayerTriggerEnter(PlayerManager& player) { player.OverrideSpeed(speedValue, true); }

void SpeedOverrideZoneInteractable::PlayerTriggerExit(PlayerManager& player) { player.OverrideSpeed(0.0f, false); }

}  // namespace OrvaneGame::InGame::Interactable
