/*
 * Handles the player touching a pick-up: the base class reacts first, then the sign of count picks
 * the sound, the listeners are dropped and the object is scheduled for removal.
 */
#include "game/doors/DefaultCollectable.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "framework/presentation/audio/SfxData.hpp"

namespace OrvaneGame::InGame::Interactable::Collectable {

ORVANE_REGISTER_COMPONENT(DefaultCollectable)

void DefaultCollectable::Fields(Engine::FieldVisitor& v) {
    BaseCollectable::Fields(v);
    v.Field("collectSfxDataPositive", &DefaultCollectable::collectSfxDataPositive);
    v.Field("collectSfxDataNegative", &DefaultCollectable::collectSfxDataNegative);
}

void DefaultCollectable::PlayerTriggerEnter(PlayerManager& player) {
    BaseCollectable::PlayerTriggerEnter(player);
    // A count of 0 takes the positive sound.
    const auto& sfx = count >= 0.0f ? collectSfxDataPositive : collectSfxDataNegative;
    if (sfx) sfx->PlaySfx();
    RemoveAllListener();
    DestroyYourself();
}

// The object stays in the scene for DestroyDelay after this call, which is why the listeners are
// removed beforehand.
void DefaultCollectable::DestroyYourself() { Engine::Scene::Destroy(&gameObject(), DestroyDelay); }

}  // namespace OrvaneGame::InGame::Interactable::Collectable
