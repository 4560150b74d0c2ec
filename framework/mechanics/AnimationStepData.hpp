// One step of a looping step animation: where the animated value goes, how long it takes, how long it
// waits first and with which ease.
#pragma once

#include "engine/core/Math.hpp"
#include "framework/mechanics/CoreEaseType.hpp"

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

struct AnimationStepData {
    Engine::Vector3 localTarget{0.0f};
    float duration = 0.0f;  // seconds
    float delay = 0.0f;     // seconds before the step starts
    CoreEaseType coreEase = CoreEaseType::Linear;
};

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
