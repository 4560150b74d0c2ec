/*
 * Plays the base effects on the player's first entry, passes an impact and a bump to the player,
 * then removes this component.
 */
#include "game/player/interactables/BumpObstacle.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(BumpObstacle)

void BumpObstacle::Fields(Engine::FieldVisitor& v) {
    BaseObstacle::Fields(v);
    v.Field("bumpSfxData", &BumpObstacle::bumpSfxData);
}

void BumpObstacle::PlayerTriggerEnter(PlayerManager& player) {
    BaseObstacle::PlayerTriggerEnter(player);
    player.TakeImpact(false, false);
    player.Bump();
    if (bumpSfxData) bumpSfxData->PlaySfx();
    // Cutting the connections here means a second collider of the runner cannot cause another
    // bump, whenever the destruction below takes effect.
    RemoveAllListener();
    // The obstacle's object stays on the road as scenery; only its behaviour goes.
    Engine::Scene::Destroy(this);
}

}  // namespace OrvaneGame::InGame::Interactable
