#include "game/player/detectors/PlayerDetector.hpp"

#include "engine/Registration.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(PlayerDetector)

}  // namespace Game::Scripts::InGame::Utility
