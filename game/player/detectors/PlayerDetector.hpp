// A trigger volume that reports the player entering and leaving it: what zones, obstacles, doors and the
// level end listen to.
#pragma once
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/BaseDetector.hpp"

namespace Game::Scripts::InGame::Utility {

class PlayerDetector : public OrvaneGame::Utility::BaseDetector<OrvaneGame::Player::PlayerManager> {};

}  // namespace Game::Scripts::InGame::Utility
