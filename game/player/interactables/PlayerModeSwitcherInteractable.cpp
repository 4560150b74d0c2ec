/*
 * Asks the game state handler for the configured state whenever the player enters; without a
 * handler the crossing does nothing. Entering does not itself end listening, so another collider
 * or a later crossing asks again.
 */
#include "game/player/interactables/PlayerModeSwitcherInteractable.hpp"

#include "engine/content/Registration.hpp"
#include "framework/core/GameStateHandler.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(PlayerModeSwitcherInteractable)

void PlayerModeSwitcherInteractable::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("targetGameState", &PlayerModeSwitcherInteractable::targetGameState);
}

void PlayerModeSwitcherInteractable::PlayerTriggerEnter(PlayerManager&) {
    if (auto* handler = OrvaneCore::Managers::GameStateHandler::Instance()) handler->ChangeGameState(targetGameState);
}

}  // namespace OrvaneGame::InGame::Interactable
