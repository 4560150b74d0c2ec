// Base of the obstacles on the road: the effects they play when the runner or a hand runs into them.
#pragma once
#include "game/player/interactables/BaseInteractable.hpp"

namespace OrvaneGame::InGame::Interactable {

class BaseObstacle : public BaseInteractable {
public:
    static void Fields(Engine::FieldVisitor& v);

    void HandTriggerEnter(Hand& hand) override;
    void PlayerTriggerEnter(PlayerManager& player) override;
};

}  // namespace OrvaneGame::InGame::Interactable
