#include "game/player/interactables/BaseObstacle.hpp"

#include "engine/Registration.hpp"

namespace OrvaneGame::InGame::Interactable {

void BaseObstacle::Fields(Engine::FieldVisitor& v) { BaseInteractable::Fields(v); }

void BaseObstacle::HandTriggerEnter(Hand&) {}

void BaseObstacle::PlayerTriggerEnter(PlayerManager&) {}

}  // namespace OrvaneGame::InGame::Interactable
