/*
 * Stateless helpers that decide whether a hand's slap counts and play the effects of a hit or a
 * pass. Sounds, particles and animators may be null and are then skipped, so callers need no
 * checks of their own.
 */
#include "game/doors/DoorEffects.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HandHitMemory.hpp"
#include "game/player/Level.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem::DoorEffects {

bool TakeHand(const Game::Scripts::InGame::HandSystem::Hand& hand,
              Game::Scripts::InGame::HandSystem::HandHitMemory& memory) {
    // Tested before TryRemember, so a hand that is neither striking nor thrown leaves no entry in
    // the memory.
    if (!hand.CanInteract() && !hand.HasShot()) return false;
    return memory.TryRemember(hand);
}

void PlaySfx(const std::shared_ptr<OrvaneCore::AudioSystem::SfxData>& sfx) {
    if (sfx) sfx->PlaySfx();
}

void ResetPitch() {
    if (auto audio = OrvaneCore::Managers::Singleton::Get<OrvaneCore::Managers::AudioManager>()) audio->ResetPitch();
}

void PlayAt(Engine::ParticleSystem* particle, const Engine::Vector3& worldPosition) {
    if (!particle) return;
    particle->transform().SetPosition(worldPosition);
    particle->Play();
}

void Boing(Engine::Animator* animator) {
    if (animator) animator->CrossFade(BoingState, 0.0f);
}

void PlayLeftBehind(Engine::ParticleSystem* particle) {
    if (!particle) return;
    Engine::Transform& t = particle->transform();
    // Must come before SetParent: zero is still relative to the door's side here, and the world
    // position is then kept. After the move it would mean the level's origin.
    t.SetLocalPosition(Engine::Vector3(0.0f));
    Level* level = Level::Current();
    t.SetParent(level ? &level->transform() : nullptr, true);
    particle->Play();
    // A duration of 1 and a lifetime of 0.5 give 1.5, so the object goes after 1.6 seconds. A
    // looping system never ends by itself, so just its lifetime counts.
    const float lasts = (particle->looping ? 0.0f : particle->duration) + particle->lifetime;
    Engine::Scene::Destroy(&particle->gameObject(), lasts + 0.1f);
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem::DoorEffects
