#include "game/player/interactables/BumpObstacle.hpp"

#include "engine/Registration.hpp"
#include "engine/Scene.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(BumpObstacle)

void BumpObstacle::Fields(Engine::FieldVisitor& v) { BaseObstacle::Fields(v); }

void BumpObstacle::PlayerTriggerEnter(PlayerManager& player) {
    BaseObstacle::PlayerTriggerEnter(player);
    player.TakeImpact(false, false);
    player.Bump();
    RemoveAllListener();
    // The obstacle's object stays on the road as scenery; only its behaviour goes.
    Engine::Scene::Destroy(this);
}

}  // namespace OrvaneGame::InGame::Interactable
