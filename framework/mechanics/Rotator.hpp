// Turns a target at a constant rate about an axis of its own frame.
#pragma once

#include "engine/core/Math.hpp"
#include "framework/mechanics/StandardMechanicBase.hpp"

namespace OrvaneCore::CoreMechanics::StandardMechanics {

class Rotator final : public StandardMechanicBase {
public:
    static void Fields(Engine::FieldVisitor& v);  // the base's fields, axis, rotateAngle

    void ReverseAxis() { axis = -axis; }
    void ChangeAxis(const Engine::Vector3& newAxis) { axis = newAxis; }
    void ChangeAngle(float angle) { rotateAngle = angle; }
    void ChangeTarget(Engine::Transform* newTarget) { target.Reset(newTarget); }

    Engine::Vector3 axis{0.0f, 1.0f, 0.0f};
    float rotateAngle = 120.0f;  // degrees per second

protected:
    void MTick(float timeDelta) override;
};

}  // namespace OrvaneCore::CoreMechanics::StandardMechanics
