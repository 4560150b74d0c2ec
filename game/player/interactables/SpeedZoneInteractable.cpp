/*
 * Hands power and duration to the player unchanged and keeps no timer of its own. Listening ends
 * right after, so a second collider or a later return cannot start the boost again from this zone.
 */
#include "game/player/interactables/SpeedZoneInteractable.hpp"

#include "engine/content/Registration.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(SpeedZoneInteractable)

void SpeedZoneInteractable::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("power", &SpeedZoneInteractable::power);
    v.Field("duration", &SpeedZoneInteractable::duration);
}

void SpeedZoneInteractable::PlayerTriggerEnter(PlayerManager& player) {
    player.SpeedBoost(power, duration);
    RemoveAllListener();
}

}  // namespace OrvaneGame::InGame::Interactable
