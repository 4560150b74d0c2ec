#include "game/player/interactables/BaseObstacle.hpp"

#include "engine/Registration.hpp"
#include "framework/presentation/audio/SfxData.hpp"

namespace OrvaneGame::InGame::Interactable {

void BaseObstacle::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("playerEnterSfxData", &BaseObstacle::playerEnterSfxData);
    v.Field("bulletEnterSfxData", &BaseObstacle::bulletEnterSfxData);
}

void BaseObstacle::HandTriggerEnter(Hand&) {
    if (bulletEnterSfxData) bulletEnterSfxData->PlaySfx();
}

void BaseObstacle::PlayerTriggerEnter(PlayerManager&) {
    if (playerEnterSfxData) playerEnterSfxData->PlaySfx();
}

}  // namespace OrvaneGame::InGame::Interactable
