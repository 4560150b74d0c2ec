// Turns the elapsed time of a movement into eased progress: 0 at time 0 and 1 at time = duration (Back and
// Elastic overshoot, Flash blinks). Mechanics look an ease up by CoreEaseType; game code calls one directly.
#pragma once
#include <array>

#include "framework/mechanics/CoreEaseType.hpp"

namespace OrvaneCore::CoreMechanics {

// Every ease returns 1 for a duration that is not positive (or NaN): a movement that takes no time is done.
class EaseHelper {
public:
    using EaseFunction = float (*)(float time, float duration);

    // Overshoot of the Back eases, amplitude of the Elastic eases and step count of the Flash eases.
    static constexpr float defaultEaseOvershootOrAmplitude = 1.70158f;
    // Period of the Elastic eases (0: derived from the duration) and weighting period of the Flash eases.
    static constexpr float defaultEasePeriod = 0.0f;

    // An unknown value is logged and eased as Linear, so bad content never stops a movement.
    static float Evaluate(float time, float duration, CoreEaseType easeType);

    // The ease bound to each member, indexed by the member's value.
    static const std::array<EaseFunction, 36>& EaseTypeDict();

    static float EaseLiner(float time, float duration);
    static float EaseInSine(float time, float duration);
    static float EaseOutSine(float time, float duration);
    static float EaseInOutSine(float time, float duration);
    static float EaseInQuad(float time, float duration);
    static float EaseOutQuad(float time, float duration);
    static float EaseInOutQuad(float time, float duration);
    static float EaseInCubic(float time, float duration);
    static float EaseOutCubic(float time, float duration);
    static float EaseInOutCubic(float time, float duration);
    static float EaseInQuart(float time, float duration);
    static float EaseOutQuart(float time, float duration);
    static float EaseInOutQuart(float time, float duration);
    static float EaseInQuint(float time, float duration);
    static float EaseOutQuint(float time, float duration);
    static float EaseInOutQuint(float time, float duration);
    static float EaseInExpo(float time, float duration);
    static float EaseOutExpo(float time, float duration);
    static float EaseInOutExpo(float time, float duration);
    // The Circ eases hold a finite value past the end of their range instead of taking a root of a
    // negative number, so a time that overshoots its duration by a rounding step never gives NaN.
    static float EaseInCirc(float time, float duration);
    static float EaseOutCirc(float time, float duration);
    static float EaseInOutCirc(float time, float duration);
    static float EaseInElastic(float time, float duration);
    static float EaseOutElastic(float time, float duration);
    static float EaseInOutElastic(float time, float duration);
    static float EaseInBack(float time, float duration);
    static float EaseOutBack(float time, float duration);
    static float EaseInOutBack(float time, float duration);
    static float EaseInBounce(float time, float duration);
    static float EaseOutBounce(float time, float duration);
    static float EaseInOutBounce(float time, float duration);
    // Flash eases run through defaultEaseOvershootOrAmplitude half-steps, alternately up and down. A time
    // whose step cannot be counted (infinite or NaN) gives the end value 1.
    static float EaseFlash(float time, float duration);
    static float EaseInFlash(float time, float duration);
    static float EaseOutFlash(float time, float duration);
    static float EaseInOutFlash(float time, float duration);
    static float DefaultEase(float time, float duration);

    // Shared last step of the Flash eases: weights the step's progress `res` by the period. Capped at 1,
    // not floored. A step count of 0 has nothing to weight by and returns min(res, 1).
    static float WeightedEase(float overshootOrAmplitude, float period, int stepIndex, float stepDuration,
                              float dir, float res);

private:
    static constexpr float PiOver2 = 1.5707963705062866f;
    static constexpr float TwoPi = 6.2831854820251465f;
    static constexpr double Val1 = static_cast<double>(PiOver2);
    static constexpr double Pi = 3.1415927410125732;
    static constexpr double DoublePi = 6.2831854820251465;
    static constexpr double Zero = 0.0;
    static constexpr double Half = 0.5;
    static constexpr double One = 1.0;
    static constexpr double Two = 2.0;
    static constexpr double Ten = 10.0;
    static constexpr float ZeroF = 0.0f;
    static constexpr float HalfF = 0.5f;
    static constexpr float OneF = 1.0f;
    static constexpr float TwoF = 2.0f;

    enum class FlashKind { Flash, In, Out, InOut };
    static float FlashEase(float time, float duration, FlashKind kind);
};

}  // namespace OrvaneCore::CoreMechanics
