/*
 * Applies the animated angles to the target and registers the component.
 */
#include "framework/mechanics/AnimationRotator.hpp"

#include "engine/content/Registration.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

void AnimationRotator::ApplyValue(Engine::Transform& t, const Engine::Vector3& value) const {
    // Shifted after interpolation, on a copy: halfway from 0 to -90 is -45, applied as 315.
    Engine::Vector3 degrees = value;
    for (int i = 0; i < 3; ++i)
        if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    t.SetLocalEulerAngles(degrees);
}

ORVANE_REGISTER_COMPONENT(AnimationRotator)

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
