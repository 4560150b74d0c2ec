/*
 * Registers HandDetector as a component; its trigger handling is inherited from BaseDetector.
 */
#include "game/player/detectors/HandDetector.hpp"

#include "engine/content/Registration.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(HandDetector)

}  // namespace Game::Scripts::InGame::Utility
