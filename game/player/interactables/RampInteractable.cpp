/*
 * Reads the ramp's data and lets the first player entry cut its connections.
 */
#include "game/player/interactables/RampInteractable.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "framework/helpers/CartesianGetter.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(RampInteractable)

void RampInteractable::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("targetTransform", &RampInteractable::targetTransform);
    v.Field("rampOffset", &RampInteractable::rampOffset);
    v.Field("changeCamera", &RampInteractable::changeCamera);
    v.Field("targetCartesianGetter", &RampInteractable::targetCartesianGetter);
}

// This also cuts the game state connection, so GameStateFinished is not called on a ramp that was
// entered, and StoppedListening() stays true.
void RampInteractable::PlayerTriggerEnter(PlayerManager&) { RemoveAllListener(); }

}  // namespace OrvaneGame::InGame::Interactable
