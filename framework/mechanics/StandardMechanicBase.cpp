/*
 * Lists the target and ease after the inherited fields, and points an empty target at the
 * component's own transform, leaving a chosen one alone.
 */
#include "framework/mechanics/StandardMechanicBase.hpp"

#include "engine/content/Fields.hpp"

namespace OrvaneCore::CoreMechanics::StandardMechanics {

void StandardMechanicBase::Fields(Engine::FieldVisitor& v) {
    MechanicBase::Fields(v);
    v.Field("target", &StandardMechanicBase::target);
    v.Field("coreEaseType", &StandardMechanicBase::coreEaseType);
}

void StandardMechanicBase::AssignDefaultTarget() {
    if (target.IsEmpty()) target.Reset(&transform());
}

}  // namespace OrvaneCore::CoreMechanics::StandardMechanics
