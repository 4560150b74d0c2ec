// Step animation of a target's local scale.
#pragma once

#include "framework/mechanics/AnimationMechanicsBase.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

// Plugs the local scale into the base's step player, so each localTarget is the scale to reach,
// not a factor on the current one.
class AnimationScaler final : public AnimationMechanicsBase {
protected:
    Engine::Vector3 ReadValue(const Engine::Transform& t) const override { return t.LocalScale(); }
    void ApplyValue(Engine::Transform& t, const Engine::Vector3& value) const override { t.SetLocalScale(value); }
};

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
