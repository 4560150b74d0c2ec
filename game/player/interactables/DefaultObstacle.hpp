// A solid block on the road: every time the runner runs into it, the runner is knocked back.
#pragma once
#include "game/player/interactables/BaseObstacle.hpp"

namespace OrvaneGame::InGame::Interactable {

class DefaultObstacle final : public BaseObstacle {
public:
    static void Fields(Engine::FieldVisitor& v);

    void PlayerTriggerEnter(PlayerManager& player) override;
};

}  // namespace OrvaneGame::InGame::Interactable
