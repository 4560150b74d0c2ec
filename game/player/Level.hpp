// The level object: the root of one level's road and everything on it. It reports the level's win and fail
// through LevelMono; running, steering and the road's pieces attach to it.
#pragma once
#include "game/flow/LevelMono.hpp"

namespace OrvaneGame::InGame {

class Level : public Managers::LevelMono {};

}  // namespace OrvaneGame::InGame
