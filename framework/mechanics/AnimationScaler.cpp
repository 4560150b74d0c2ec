/*
 * Registers the scale animation as a component; its behaviour is in the header.
 */
#include "framework/mechanics/AnimationScaler.hpp"

#include "engine/content/Registration.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

ORVANE_REGISTER_COMPONENT(AnimationScaler)

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
