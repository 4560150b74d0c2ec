// The level end's particle bursts: a system plays together with the systems under it, and a burst that must
// outlive the piece it sits on (a column that breaks) is handed to the wall first.
#pragma once
#include <vector>

#include "engine/core/Ref.hpp"

namespace Engine {
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace OrvaneGame::LevelEnd {

// Plays the system and every system below it; a missing one is skipped.
void PlayWithChildren(Engine::ParticleSystem* system);
void PlayWithChildren(const std::vector<Engine::Ref<Engine::ParticleSystem>>& systems);
// Moves the system under `newParent` (keeping its place in the world), then plays it with its children.
void PlayUnder(Engine::ParticleSystem* system, Engine::Transform& newParent);

}  // namespace OrvaneGame::LevelEnd
