// A line on the road that switches the game into another state when the runner crosses it (the bonus run,
// or a scripted stretch).
#pragma once
#include "game/player/interactables/BaseInteractable.hpp"

namespace OrvaneGame::InGame::Interactable {

class PlayerModeSwitcherInteractable final : public BaseInteractable {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, targetGameState

    void PlayerTriggerEnter(PlayerManager& player) override;

    OrvaneCore::Managers::GameState targetGameState = OrvaneCore::Managers::GameState::GameStarted;
};

}  // namespace OrvaneGame::InGame::Interactable
