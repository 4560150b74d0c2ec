// Base of the step animations of a target's local position, rotation or scale: a list of eased steps that
// repeats for ever, each starting where the one before it ended.
#pragma once
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "framework/mechanics/AnimationStepData.hpp"
#include "framework/mechanics/MechanicBase.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

class AnimationMechanicsBase : public MechanicBase {
public:
    static void Fields(Engine::FieldVisitor& v);  // the base's fields, animationStepDataList, target

    // Advances to the next step (wrapping after the last); it starts from the finished step's target.
    virtual void SetValues();

    std::vector<AnimationStepData> animationStepDataList;
    Engine::Ref<Engine::Transform> target;

protected:
    // The animated value as it stands, and how to apply one.
    virtual Engine::Vector3 ReadValue(const Engine::Transform& t) const = 0;
    virtual void ApplyValue(Engine::Transform& t, const Engine::Vector3& value) const = 0;

    void AssignDefaultTarget() override;
    void MInit() override;
    void MBegin() override {}
    void MStop() override {}
    void MPause() override {}
    void MContinue() override {}
    void MTick(float timeDelta) override;

private:
    AnimationStepData _currentStepData;
    float _timer = 0.0f;
    int _currentIndex = 0;
    float _currentDelay = 0.0f;
    Engine::Vector3 _prevVector{0.0f};
};

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
