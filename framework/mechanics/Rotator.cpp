/*
 * Each tick multiplies a small turn onto the target's local rotation, so the motion builds on
 * whatever rotation the target already has.
 */
#include "framework/mechanics/Rotator.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"

namespace OrvaneCore::CoreMechanics::StandardMechanics {

void Rotator::Fields(Engine::FieldVisitor& v) {
    StandardMechanicBase::Fields(v);
    v.Field("axis", &Rotator::axis);
    v.Field("rotateAngle", &Rotator::rotateAngle);
}

void Rotator::MTick(float timeDelta) {
    Engine::Transform* t = target.Get();
    // A zero axis has no direction to turn about.
    if (!t || glm::dot(axis, axis) == 0.0f) return;
    // Multiplying on the right turns about the target's own axis; at 120, a 0.5 s tick adds 60
    // degrees.
    t->SetLocalRotation(t->LocalRotation() * Engine::Math::AngleAxis(rotateAngle * timeDelta, axis));
}

ORVANE_REGISTER_COMPONENT(Rotator)

}  // namespace OrvaneCore::CoreMechanics::StandardMechanics
