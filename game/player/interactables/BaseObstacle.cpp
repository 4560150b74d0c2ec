/*
 * Plays the optional particle and sound when a hand or the runner touches the obstacle. Neither
 * handler ends listening, so the effects play again at the next contact, and a subclass that
 * overrides one has to call it to keep them.
 */
#include "game/player/interactables/BaseObstacle.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"

namespace OrvaneGame::InGame::Interactable {

void BaseObstacle::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("bulletEnterParticle", &BaseObstacle::bulletEnterParticle);
    v.Field("playerEnterParticle", &BaseObstacle::playerEnterParticle);
    v.Field("playerEnterSfxData", &BaseObstacle::playerEnterSfxData);
    v.Field("bulletEnterSfxData", &BaseObstacle::bulletEnterSfxData);
}

void BaseObstacle::HandTriggerEnter(Hand& hand) {
    if (Engine::ParticleSystem* particle = bulletEnterParticle.Get()) {
        // One particle system serves all hands, so it is moved before playing; otherwise the burst
        // would appear at the previous contact.
        particle->transform().SetPosition(hand.transform().Position());
        particle->Play();
    }
    if (bulletEnterSfxData) bulletEnterSfxData->PlaySfx();
}

void BaseObstacle::PlayerTriggerEnter(PlayerManager&) {
    if (playerEnterSfxData) playerEnterSfxData->PlaySfx();
    if (Engine::ParticleSystem* particle = playerEnterParticle.Get()) {
        // Zero in local space puts the effect at its parent's origin, wherever the runner touched
        // the obstacle.
        particle->transform().SetLocalPosition(Engine::Vector3(0.0f));
        particle->Play();
    }
}

}  // namespace OrvaneGame::InGame::Interactable
