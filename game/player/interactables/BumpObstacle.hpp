// A low bump on the road: the runner hops over it once, without losing speed, and it is inert afterwards.
#pragma once
#include "game/player/interactables/BaseObstacle.hpp"

namespace OrvaneGame::InGame::Interactable {

class BumpObstacle final : public BaseObstacle {
public:
    static void Fields(Engine::FieldVisitor& v);   // the obstacle's fields, bumpSfxData

    void PlayerTriggerEnter(PlayerManager& player) override;

    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> bumpSfxData;   // optional
};

}  // namespace OrvaneGame::InGame::Interactable
