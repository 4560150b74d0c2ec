/*
 * Registers PlayerDetector as a component; entering and leaving are handled in BaseDetector.
 */
#include "game/player/detectors/PlayerDetector.hpp"

#include "engine/content/Registration.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(PlayerDetector)

}  // namespace Game::Scripts::InGame::Utility
