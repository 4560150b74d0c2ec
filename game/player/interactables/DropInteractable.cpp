/*
 * Adds two fields to the base ones and overrides no handler, so the runner entering its detector
 * changes nothing here; it still listens until the level finishes.
 */
#include "game/player/interactables/DropInteractable.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "framework/helpers/CartesianGetter.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(DropInteractable)

void DropInteractable::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("targetTransform", &DropInteractable::targetTransform);
    v.Field("cartesianGetter", &DropInteractable::cartesianGetter);
}

}  // namespace OrvaneGame::InGame::Interactable
