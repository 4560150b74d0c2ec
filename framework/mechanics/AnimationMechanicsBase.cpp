/*
 * Loads animation steps from content and plays them in a loop on a target transform. MInit takes
 * the target's current value as the start and loads the first step; MTick waits out the delay,
 * eases towards localTarget and calls SetValues when the duration is over. Subclasses decide
 * through ReadValue and ApplyValue which property is animated.
 */
#include "framework/mechanics/AnimationMechanicsBase.hpp"

#include <string>

#include "engine/content/Fields.hpp"
#include "framework/mechanics/EaseHelper.hpp"

namespace Engine {

// {"localTarget": [x, y, z], "duration": s, "delay": s, "coreEase": "Linear"}; every key optional.
template <>
struct FieldCodec<OrvaneCore::CoreMechanics::AnimationMechanics::AnimationStepData> {
    static std::string TypeName() { return "animation step"; }
    // Keys that are absent leave their member as it was; an unknown key is reported and the
    // remaining keys are still read.
    static void Read(OrvaneCore::CoreMechanics::AnimationMechanics::AnimationStepData& v, const nlohmann::json& j,
                     LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"localTarget\": …, \"duration\": …, \"delay\": …, \"coreEase\": …}, got " +
                      Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto s = ctx.Enter(it.key());
            if (it.key() == "localTarget") FieldCodec<Vector3>::Read(v.localTarget, it.value(), ctx);
            else if (it.key() == "duration") FieldCodec<float>::Read(v.duration, it.value(), ctx);
            else if (it.key() == "delay") FieldCodec<float>::Read(v.delay, it.value(), ctx);
            else if (it.key() == "coreEase") FieldCodec<OrvaneCore::CoreMechanics::CoreEaseType>::Read(v.coreEase, it.value(), ctx);
            else ctx.Error("unknown key '" + it.key() + "' of an animation step (localTarget, duration, delay, coreEase)");
        }
    }
};

}  // namespace Engine

namespace OrvaneCore::CoreMechanics::AnimationMechanics {

void AnimationMechanicsBase::Fields(Engine::FieldVisitor& v) {
    MechanicBase::Fields(v);
    v.Field("animationStepDataList", &AnimationMechanicsBase::animationStepDataList);
    v.Field("target", &AnimationMechanicsBase::target);
}

// A target that was assigned is kept; otherwise the component animates its own transform.
void AnimationMechanicsBase::AssignDefaultTarget() {
    if (target.IsEmpty()) target.Reset(&transform());
}

void AnimationMechanicsBase::MInit() {
    if (const Engine::Transform* t = target.Get()) _prevVector = ReadValue(*t);
    if (animationStepDataList.empty()) return;
    _currentStepData = animationStepDataList[static_cast<size_t>(_currentIndex)];
    _currentDelay = _currentStepData.delay;
}

void AnimationMechanicsBase::MTick(float timeDelta) {
    Engine::Transform* t = target.Get();
    // An animation without steps has nothing to play.
    if (!t || animationStepDataList.empty()) return;
    // The tick that uses up the delay plays nothing, and its surplus is not carried over: with a
    // delay of 0.1 and ticks of 0.06, the step starts on the third tick.
    if (_currentDelay > 0.0f) {
        _currentDelay -= timeDelta;
        return;
    }
    // The clamp keeps eases that overshoot, such as OutBack, between start and target. From 2 to
    // 6, c = 0.25 gives 3.
    const float c = Engine::Math::Clamp01(
        EaseHelper::Evaluate(_timer, _currentStepData.duration, _currentStepData.coreEase));
    ApplyValue(*t, _prevVector + (_currentStepData.localTarget - _prevVector) * c);
    _timer += timeDelta;
    if (_timer >= _currentStepData.duration) {
        _timer = 0.0f;
        SetValues();
    }
}

// The finished step's target must be saved before _currentStepData is overwritten. With three
// steps the index goes 0, 1, 2, 0; the empty check also prevents a modulo by zero.
void AnimationMechanicsBase::SetValues() {
    if (animationStepDataList.empty()) return;
    _currentIndex = (_currentIndex + 1) % static_cast<int>(animationStepDataList.size());
    _prevVector = _currentStepData.localTarget;
    _currentStepData = animationStepDataList[static_cast<size_t>(_currentIndex)];
    _currentDelay = _currentStepData.delay;
}

}  // namespace OrvaneCore::CoreMechanics::AnimationMechanics
