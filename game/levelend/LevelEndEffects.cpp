/*
 * Starts particle bursts as whole groups, so one reference to the top system is enough to set off
 * those nested under it.
 */
#include "game/levelend/LevelEndEffects.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace OrvaneGame::LevelEnd {

void PlayWithChildren(Engine::ParticleSystem* system) {
    if (!system) return;
    // The search begins at the system's own object, so the system needs no separate Play.
    for (Engine::ParticleSystem* s : system->gameObject().GetComponentsInChildren<Engine::ParticleSystem>()) s->Play();
}

void PlayWithChildren(const std::vector<Engine::Ref<Engine::ParticleSystem>>& systems) {
    for (const auto& s : systems) PlayWithChildren(s.Get());
}

void PlayUnder(Engine::ParticleSystem* system, Engine::Transform& newParent) {
    if (!system) return;
    system->transform().SetParent(&newParent, true);
    PlayWithChildren(system);
}

}  // namespace OrvaneGame::LevelEnd
