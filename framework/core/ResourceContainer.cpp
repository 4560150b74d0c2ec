/*
 * Registers the ResourceContainer asset type, which has no fields to describe.
 */
#include "engine/content/Registration.hpp"
#include "framework/core/SingletonDataAsset.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_ASSET(ResourceContainer)

}  // namespace OrvaneCore::Managers
