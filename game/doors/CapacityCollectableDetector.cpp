/*
 * Registers the detector with the engine; all its behaviour comes from BaseDetector.
 */
#include "game/doors/CapacityCollectableDetector.hpp"

#include "engine/content/Registration.hpp"

namespace Game::Scripts::InGame::CapacitySystem {

ORVANE_REGISTER_COMPONENT(CapacityCollectableDetector)

}  // namespace Game::Scripts::InGame::CapacitySystem
