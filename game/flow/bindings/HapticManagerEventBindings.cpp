/*
 * Registers the haptic binding asset, whose BindEvents override is left empty.
 */
#include "game/flow/bindings/HapticManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"

namespace OrvaneGame::Bindings {

ORVANE_REGISTER_ASSET(HapticManagerEventBindings)

}  // namespace OrvaneGame::Bindings
