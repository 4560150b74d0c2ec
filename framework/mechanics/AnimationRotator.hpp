// Step animation of a target's local Euler angles in degrees, read in [0, 360); a negative step value is
// taken as its turn plus 360.
#pragma once

#include "framework/mechanics/AnimationMechanicsBase.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

class AnimationRotator final : public AnimationMechanicsBase {
protected:
    Engine::Vector3 ReadValue(const Engine::Transform& t) const override { return t.LocalEulerAngles(); }
    void ApplyValue(Engine::Transform& t, const Engine::Vector3& value) const override;
};

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
