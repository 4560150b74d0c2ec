#include "game/player/Level.hpp"

#include "engine/Registration.hpp"

namespace OrvaneGame::InGame {

ORVANE_REGISTER_COMPONENT(Level)

}  // namespace OrvaneGame::InGame
