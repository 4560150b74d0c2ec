// What the doors share: which hands count, and the effects they play when hit and when passed.
#pragma once
#include <memory>

#include "engine/core/Math.hpp"

namespace Engine {
class Animator;
class ParticleSystem;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace Game::Scripts::InGame::HandSystem {
class Hand;
class HandHitMemory;
}  // namespace Game::Scripts::InGame::HandSystem

namespace OrvaneGame::InGame::Interactable::DoorSystem::DoorEffects {

// How many recent slaps a door remembers: more than the colliders of one hand and the re-entries of one
// slap can give.
inline constexpr std::size_t HandMemory = 3;

// A hand counts when it is striking (or was thrown) and its current slap was not counted yet; counting
// remembers it.
bool TakeHand(const Game::Scripts::InGame::HandSystem::Hand& hand,
              Game::Scripts::InGame::HandSystem::HandHitMemory& memory);

void PlaySfx(const std::shared_ptr<OrvaneCore::AudioSystem::SfxData>& sfx);
void ResetPitch();
// Moves the particle system to `worldPosition` and plays it.
void PlayAt(Engine::ParticleSystem* particle, const Engine::Vector3& worldPosition);
// The hit reaction: the animator cuts to "UpgradeDoorBoing".
void Boing(Engine::Animator* animator);
// The pass effect of a door that is about to go: the particle system is put at its parent's origin, handed
// to the level (the scene root without one) so that it outlives the door, played, and cleared once its
// last particle has died.
void PlayLeftBehind(Engine::ParticleSystem* particle);

inline constexpr const char* BoingState = "UpgradeDoorBoing";

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem::DoorEffects
