// Base of the obstacles on the road: the effects they play when the runner or a hand runs into them.
#pragma once
#include <memory>

#include "game/player/interactables/BaseInteractable.hpp"

namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::Interactable {

class BaseObstacle : public BaseInteractable {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, playerEnterSfxData, bulletEnterSfxData

    void HandTriggerEnter(Hand& hand) override;
    void PlayerTriggerEnter(PlayerManager& player) override;

    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> playerEnterSfxData;   // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> bulletEnterSfxData;   // optional
};

}  // namespace OrvaneGame::InGame::Interactable
