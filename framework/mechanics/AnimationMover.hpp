// Step animation of a target's local position.
#pragma once

#include "framework/mechanics/AnimationMechanicsBase.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

// Plugs the local position into the base's step player, so each localTarget is an absolute
// position in the parent's space, not an offset from the start.
class AnimationMover final : public AnimationMechanicsBase {
protected:
    Engine::Vector3 ReadValue(const Engine::Transform& t) const override { return t.LocalPosition(); }
    void ApplyValue(Engine::Transform& t, const Engine::Vector3& value) const override { t.SetLocalPosition(value); }
};

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
