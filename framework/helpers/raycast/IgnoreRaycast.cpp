/*
 * Registers the component and constructs it with the manager's ignore order, so it blocks touches
 * instead of taking them.
 */
#include "framework/helpers/raycast/IgnoreRaycast.hpp"

#include "engine/content/Registration.hpp"
#include "framework/helpers/raycast/RaycastManager.hpp"

namespace OrvaneCore::Essential::RaycastSystem {

ORVANE_REGISTER_COMPONENT(IgnoreRaycast)

IgnoreRaycast::IgnoreRaycast() : RaycastableComponent(RaycastManager::RaycastIgnoreOrder) {}

}  // namespace OrvaneCore::Essential::RaycastSystem
