/*
 * Adds an impact on the player to the base effects. It stays connected after a hit, so each
 * further collider that enters calls TakeImpact again.
 */
#include "game/player/interactables/DefaultObstacle.hpp"

#include "engine/content/Registration.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(DefaultObstacle)

void DefaultObstacle::Fields(Engine::FieldVisitor& v) { BaseObstacle::Fields(v); }

void DefaultObstacle::PlayerTriggerEnter(PlayerManager& player) {
    BaseObstacle::PlayerTriggerEnter(player);
    player.TakeImpact(true, false);
}

}  // namespace OrvaneGame::InGame::Interactable
