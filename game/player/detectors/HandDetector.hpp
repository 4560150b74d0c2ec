// A trigger volume that reports hands entering and leaving it: what doors, buttons, obstacles and the
// level-end columns listen to. The hand is found from any of its colliders through its physics body.
#pragma once
#include "game/arms/Hand.hpp"
#include "game/player/detectors/BaseDetector.hpp"

namespace Game::Scripts::InGame::Utility {

class HandDetector final : public OrvaneGame::Utility::BaseDetector<HandSystem::Hand> {};

}  // namespace Game::Scripts::InGame::Utility
