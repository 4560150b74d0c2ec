/*
 * Passes on the touching collider's own transform, with no lookup of a body or registered object,
 * so a figure with several colliders is reported once for each of them.
 */
#include "game/player/detectors/RangeDetector.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(RangeDetector)

void RangeDetector::OnTriggerEnter(Engine::Collider& other) {
    if (_triggerEnter.HasListeners()) _triggerEnter.Raise(other.transform());
}

void RangeDetector::OnTriggerExit(Engine::Collider& other) {
    if (_triggerExit.HasListeners()) _triggerExit.Raise(other.transform());
}

}  // namespace Game::Scripts::InGame::Utility
