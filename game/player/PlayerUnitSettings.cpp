/*
 * Registers the player's speed table as an asset type with the engine's content system.
 */
#include "game/player/PlayerUnitSettings.hpp"

#include "engine/content/Registration.hpp"

namespace OrvaneGame::InGame::UnitPhysicalSystem {

ORVANE_REGISTER_ASSET(PlayerUnitSettings)

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
