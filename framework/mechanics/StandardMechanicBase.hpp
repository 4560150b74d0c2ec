// Base of the mechanics that act on one target transform with one ease: the path mover and the rotator.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "framework/mechanics/CoreEaseType.hpp"
#include "framework/mechanics/MechanicBase.hpp"

namespace OrvaneCore::CoreMechanics::StandardMechanics {

class StandardMechanicBase : public MechanicBase {
public:
    static void Fields(Engine::FieldVisitor& v);  // the base's fields, target, coreEaseType

    Engine::Ref<Engine::Transform> target;
    CoreEaseType coreEaseType = CoreEaseType::Linear;

protected:
    void AssignDefaultTarget() override;
    void MInit() override {}
    void MBegin() override {}
    void MStop() override {}
    void MPause() override {}
    void MContinue() override {}
    void MTick(float) override {}
};

}  // namespace OrvaneCore::CoreMechanics::StandardMechanics
