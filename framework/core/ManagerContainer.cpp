/*
 * Exposes the container's three lists to the field visitor and registers the asset type;
 * ManagerConstructor walks each list front to back, so entry order matters.
 */
#include "framework/core/ManagerContainer.hpp"

#include "engine/content/Registration.hpp"

namespace OrvaneCore::Managers {

void ManagerContainer::Fields(Engine::FieldVisitor& v) {
    v.Field("initializeInitialManagers", &ManagerContainer::initializeInitialManagers);
    v.Field("initializeSecondaryManagers", &ManagerContainer::initializeSecondaryManagers);
    v.Field("managerEventBindings", &ManagerContainer::managerEventBindings);
}

ORVANE_REGISTER_ASSET(ManagerContainer)

}  // namespace OrvaneCore::Managers
