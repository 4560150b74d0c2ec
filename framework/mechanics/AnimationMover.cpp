/*
 * Registers the position animation as a component; its behaviour is in the header.
 */
#include "framework/mechanics/AnimationMover.hpp"

#include "engine/content/Registration.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

ORVANE_REGISTER_COMPONENT(AnimationMover)

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
