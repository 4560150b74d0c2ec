// Base of the obstacles on the road: the effects they play when the runner or a hand runs into them.
#pragma once
#include <memory>

#include "engine/core/Ref.hpp"
#include "game/player/interactables/BaseInteractable.hpp"

namespace Engine {
class ParticleSystem;
}
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::Interactable {

class BaseObstacle : public BaseInteractable {
public:
    // playerDetector, handDetector, bulletEnterParticle, playerEnterParticle, playerEnterSfxData, bulletEnterSfxData
    static void Fields(Engine::FieldVisitor& v);

    void HandTriggerEnter(Hand& hand) override;
    void PlayerTriggerEnter(PlayerManager& player) override;

    Engine::Ref<Engine::ParticleSystem> bulletEnterParticle;   // optional
    Engine::Ref<Engine::ParticleSystem> playerEnterParticle;   // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> playerEnterSfxData;   // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> bulletEnterSfxData;   // optional
};

}  // namespace OrvaneGame::InGame::Interactable
