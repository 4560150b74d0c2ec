/*
 * Computes eased progress with static functions that keep no state between calls. Evaluate checks
 * the ease type, picks a function from the table and calls it. The closed-form curves work on
 * progress as a double and narrow to float on return; In-Out curves built on U switch formula at u
 * = 1, which is half time. Bounce derives its In and In-Out forms from the Out form, and the Flash
 * eases share FlashEase, which finds the current step and hands its progress to WeightedEase.
 */
#include "framework/mechanics/EaseHelper.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/services/Log.hpp"
#include "engine/core/Math.hpp"

namespace OrvaneCore::CoreMechanics {
namespace {

// A movement that takes no time (or whose duration is garbage) is finished.
bool NoDuration(float duration) { return !(duration > 0.0f); }

// The cast makes the division run in double, so the quotient is not rounded to float before the
// curve is applied.
double X(float time, float duration) { return static_cast<double>(time) / duration; }
// Twice the progress, computed as the division by half the duration.
double U(float time, float duration) { return static_cast<double>(time) / (static_cast<double>(duration) * 0.5); }

// At x = 1.01 the Circ radicand 1 - x * x is about -0.02; raising it to 0 lets EaseInCirc hold 1.
double Root(double radicand) { return std::sqrt(std::max(radicand, 0.0)); }

float F(double v) { return static_cast<float>(v); }

}  // namespace

float EaseHelper::EaseLiner(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    return F(X(time, duration));
}

float EaseHelper::EaseInSine(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // Val1 is a quarter turn, so half time gives 1 - cos(pi / 4), about 0.293.
    return F(One - std::cos(X(time, duration) * Val1));
}

float EaseHelper::EaseOutSine(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    return F(std::sin(X(time, duration) * Val1));
}

float EaseHelper::EaseInOutSine(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    return F(-Half * (std::cos(Pi * X(time, duration)) - One));
}

float EaseHelper::EaseInQuad(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double x = X(time, duration);
    return F(x * x);
}

float EaseHelper::EaseOutQuad(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double x = X(time, duration);
    // The parabola peaks at x = 1, so it slows into the end: x = 0.5 gives -0.5 * -1.5 = 0.75.
    return F(-x * (x - Two));
}

float EaseHelper::EaseInOutQuad(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double u = U(time, duration);
    // Both branches give 0.5 at u = 1, so the curve has no jump. A quarter of the time gives u =
    // 0.5 and 0.125; three quarters gives v = 0.5 and 0.875.
    if (u < One) return F(Half * u * u);
    const double v = u - One;
    return F(-Half * (v * (v - Two) - One));
}

float EaseHelper::EaseInCubic(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double x = X(time, duration);
    return F(x * x * x);
}

float EaseHelper::EaseOutCubic(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // v runs from -1 to 0, so the cube rises from -1 to 0 and adding One shifts it to 0..1: x =
    // 0.5 gives -0.125 + 1 = 0.875.
    const double v = X(time, duration) - One;
    return F(v * v * v + One);
}

float EaseHelper::EaseInOutCubic(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double u = U(time, duration);
    if (u < One) return F(Half * u * u * u);
    const double v = u - Two;
    return F(Half * (v * v * v + Two));
}

float EaseHelper::EaseInQuart(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double x = X(time, duration);
    return F(x * x * x * x);
}

float EaseHelper::EaseOutQuart(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double v = X(time, duration) - One;
    // An even power loses the sign of v, so the result is negated here where Cubic and Quint add
    // One: x = 0.5 gives -(0.0625 - 1) = 0.9375.
    return F(-(v * v * v * v - One));
}

float EaseHelper::EaseInOutQuart(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double u = U(time, duration);
    if (u < One) return F(Half * u * u * u * u);
    const double v = u - Two;
    // The same sign flip as in EaseOutQuart; at u = 1, v is -1 and the result is 0.5, matching the
    // first branch.
    return F(-Half * (v * v * v * v - Two));
}

float EaseHelper::EaseInQuint(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double x = X(time, duration);
    return F(x * x * x * x * x);
}

float EaseHelper::EaseOutQuint(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double v = X(time, duration) - One;
    return F(v * v * v * v * v + One);
}

float EaseHelper::EaseInOutQuint(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double u = U(time, duration);
    if (u < One) return F(Half * u * u * u * u * u);
    const double v = u - Two;
    return F(Half * (v * v * v * v * v + Two));
}

float EaseHelper::EaseInExpo(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // The power never reaches 0: at time 0 it would give 2^-10, about 0.001, so the start is
    // returned exactly.
    if (time == ZeroF) return ZeroF;
    return F(std::pow(Two, Ten * (X(time, duration) - One)));
}

float EaseHelper::EaseOutExpo(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // Without this the end would give 1 - 2^-10, about 0.999, instead of 1.
    if (time == duration) return OneF;
    return F(One - std::pow(Two, -Ten * X(time, duration)));
}

float EaseHelper::EaseInOutExpo(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    if (time == ZeroF) return ZeroF;
    if (time == duration) return OneF;
    const double u = U(time, duration);
    // Each half is an exponential scaled by 0.5: a quarter of the time gives 0.5 * 2^-5 =
    // 0.015625, and three quarters gives 0.984375.
    if (u < One) return F(Half * std::pow(Two, Ten * (u - One)));
    return F(Half * (Two - std::pow(Two, -Ten * (u - One))));
}

float EaseHelper::EaseInCirc(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double x = X(time, duration);
    return F(-(Root(One - x * x) - One));
}

float EaseHelper::EaseOutCirc(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double v = X(time, duration) - One;
    return F(Root(One - v * v));
}

float EaseHelper::EaseInOutCirc(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double u = U(time, duration);
    // Two quarter circles meet at 0.5: u = 0.6 gives -0.5 * (0.8 - 1) = 0.1, and u = 1.4 gives v =
    // -0.6 and 0.9.
    if (u < One) return F(-Half * (Root(One - u * u) - One));
    const double v = u - Two;
    return F(Half * (Root(One - v * v) + One));
}

namespace {
// Parameters of the decaying sine shared by the three Elastic eases; s and p are in the same time
// unit as duration.
struct Elastic {
    double a;  // amplitude in effect
    double s;  // phase shift
    double p;  // period in effect
};

// Chooses s so that a * sin(s * 2pi / p) is 1, which lets the wave meet 0 or 1 at its undamped
// end. With amplitude 1.70158 and duration 1, a factor of 0.3 gives p = 0.3 and s of about 0.03.
Elastic ElasticShape(float duration, float amplitude, float period, float periodFactor) {
    const double p = period == 0.0f ? static_cast<double>(duration * periodFactor) : period;
    // asin(1 / amplitude) has no real value below 1, so the amplitude is raised to 1, where the
    // matching shift is a quarter period.
    if (amplitude < 1.0f) return {1.0, p / 4.0, p};
    return {amplitude, p / 6.2831854820251465 * std::asin(1.0 / amplitude), p};
}
}  // namespace

float EaseHelper::EaseInElastic(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // The damping factor is still 2^-10 at the far end of the wave, so both ends are returned
    // exactly instead of being left to the formula.
    if (time == ZeroF) return ZeroF;
    const double x = X(time, duration);
    if (x == One) return OneF;
    const Elastic e = ElasticShape(duration, defaultEaseOvershootOrAmplitude, defaultEasePeriod, 0.3f);
    const double c = x - One;
    return F(-(e.a * std::pow(Two, Ten * c) * std::sin((duration * c - e.s) * DoublePi / e.p)));
}

float EaseHelper::EaseOutElastic(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    if (time == ZeroF) return ZeroF;
    const double x = X(time, duration);
    if (x == One) return OneF;
    const Elastic e = ElasticShape(duration, defaultEaseOvershootOrAmplitude, defaultEasePeriod, 0.3f);
    return F(e.a * std::pow(Two, -Ten * x) * std::sin((duration * x - e.s) * DoublePi / e.p) + One);
}

float EaseHelper::EaseInOutElastic(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    if (time == ZeroF) return ZeroF;
    const double u = U(time, duration);
    if (u == Two) return OneF;
    // The longer period factor, 0.45, stretches the wave over both halves. At u = 1, a *
    // sin(theta) is -1, so both branches give 0.5.
    const Elastic e = ElasticShape(duration, defaultEaseOvershootOrAmplitude, defaultEasePeriod, 0.3f * 1.5f);
    const double c = u - One;
    const double theta = (duration * c - e.s) * DoublePi / e.p;
    if (u < One) return F(-Half * e.a * std::pow(Two, Ten * c) * std::sin(theta));
    return F(Half * e.a * std::pow(Two, -Ten * c) * std::sin(theta) + One);
}

float EaseHelper::EaseInBack(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double a = defaultEaseOvershootOrAmplitude;
    const double x = X(time, duration);
    // Negative while x is below a / (a + 1), about 0.63, which is the pull back before the move: x
    // = 0.5 gives about -0.088.
    return F(x * x * ((a + One) * x - a));
}

float EaseHelper::EaseOutBack(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double a = defaultEaseOvershootOrAmplitude;
    const double v = X(time, duration) - One;
    // EaseInBack mirrored, so it passes the goal before settling: x = 0.5 gives about 1.088.
    return F(v * v * ((a + One) * v + a) + One);
}

float EaseHelper::EaseInOutBack(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // The larger factor, about 2.595, keeps the overshoot visible although each half is scaled by
    // 0.5: a quarter of the time gives about -0.1.
    const double s = static_cast<double>(defaultEaseOvershootOrAmplitude) * 1.525;
    const double u = U(time, duration);
    if (u < One) return F(Half * (u * u * ((s + One) * u - s)));
    const double v = u - Two;
    return F(Half * (v * v * ((s + One) * v + s) + Two));
}

float EaseHelper::EaseOutBounce(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    const double x = X(time, duration);
    // 7.5625 is 2.75 squared, so this arc reaches exactly 1 at x = 1 / 2.75. The later arcs start
    // and end at 1 too, with low points at 0.75, 0.9375 and 0.984375; x = 0.5 falls in the second
    // and gives 0.765625.
    if (x < 1.0 / 2.75) return F(7.5625 * x * x);
    if (x < 2.0 / 2.75) {
        const double v = x - 1.5 / 2.75;
        return F(7.5625 * v * v + 0.75);
    }
    if (x < 2.5 / 2.75) {
        const double v = x - 2.25 / 2.75;
        return F(7.5625 * v * v + 0.9375);
    }
    const double v = x - 2.625 / 2.75;
    return F(7.5625 * v * v + 0.984375);
}

float EaseHelper::EaseInBounce(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // Plays the Out form backwards and upside down: half time gives 1 - 0.765625 = 0.234375.
    return OneF - EaseOutBounce(duration - time, duration);
}

float EaseHelper::EaseInOutBounce(float time, float duration) {
    if (NoDuration(duration)) return OneF;
    // Each half runs a full bounce at double speed and half height; with duration 1, time 0.25
    // gives 0.234375 * 0.5, about 0.117.
    if (time < duration * HalfF) return EaseInBounce(time * TwoF, duration) * HalfF;
    return EaseOutBounce(time * TwoF - duration, duration) * HalfF + HalfF;
}

// Splits the duration into steps of length d; odd steps rise and even ones fall. With duration 1,
// d is about 0.588: time 0.25 is in step 1 with r of about 0.425, and time 0.75 is in step 2 with
// r of about 0.724 on the way down.
float EaseHelper::FlashEase(float time, float duration, FlashKind kind) {
    if (NoDuration(duration)) return OneF;
    const float steps = defaultEaseOvershootOrAmplitude;
    const float scaled = time / duration * steps;
    // Must come before the conversion to int, because infinity and NaN have no step number.
    if (!std::isfinite(scaled)) return OneF;

    const int k = Engine::Math::ToIntChecked(std::ceil(static_cast<double>(scaled)));
    const float d = duration / steps;
    const bool odd = k % 2 != 0;
    const float dir = odd ? OneF : -OneF;
    float tau = time - d * (static_cast<float>(k) - OneF);
    // On a falling step tau becomes negative, from -d up to 0; multiplied by dir = -1 it gives a
    // progress that runs from 1 down to 0.
    if (!odd) tau -= d;

    float r = 0.0f;
    switch (kind) {
        case FlashKind::Flash: r = dir * tau / d; break;
        case FlashKind::In: {
            const float q = dir * tau / d;
            r = q * q;
            break;
        }
        case FlashKind::Out: {
            const float q = dir * tau / d;
            r = -q * (q - TwoF);
            break;
        }
        case FlashKind::InOut: {
            // Measured against half a step, so q runs 0..2 and the two branches join at 0.5 as in
            // EaseInOutQuad.
            const float q = dir * tau / (d * HalfF);
            if (q < OneF) {
                r = HalfF * q * q;
            } else {
                const float v = q - OneF;
                r = -HalfF * (v * (v - TwoF) - OneF);
            }
            break;
        }
    }
    return WeightedEase(steps, defaultEasePeriod, k, d, dir, r);
}

// Blends res towards a weighted value e, with the size of period as the blend factor. A period of
// 0 leaves f and e unused, so the result is just res capped at 1.
float EaseHelper::WeightedEase(float overshootOrAmplitude, float period, int stepIndex, float /*stepDuration*/,
                               float dir, float res) {
    const float n = overshootOrAmplitude;
    if (n == 0.0f) return std::min(res, OneF);

    const int whole = Engine::Math::ToIntChecked(n);
    int64_t k = stepIndex;  // widened: the step adjustment below must not overflow
    // For the odd-up, even-down steps of FlashEase this gives k the parity of the whole step
    // count. With 4 steps, 1 and 2 both become 2, so a rise and the fall after it get the same
    // weight.
    if (dir > 0.0f && whole % 2 == 0) {
        k += 1;
    } else if (dir < 0.0f && whole % 2 != 0) {
        k += 1;
    }
    const float kf = static_cast<float>(k);

    float f = 0.0f;
    float e = 0.0f;
    // A positive period fades the flashes out. With 4 steps and period 1, k = 2 gives res / 2 and
    // k = 4 gives 0; with 3 steps f is k / 3, so the last step rests at 1.
    if (period > 0.0f) {
        const float t = std::trunc(n);
        f = n - t;
        if (std::fmod(t, TwoF) > 0.0f) f = OneF - f;
        f = f * kf / n;
        e = res * (n - kf) / n;
    } else if (period < 0.0f) {
        period = -period;
        e = res * kf / n;
    }
    return std::min(res + (e - res) * period + f, OneF);
}

float EaseHelper::EaseFlash(float time, float duration) { return FlashEase(time, duration, FlashKind::Flash); }
float EaseHelper::EaseInFlash(float time, float duration) { return FlashEase(time, duration, FlashKind::In); }
float EaseHelper::EaseOutFlash(float time, float duration) { return FlashEase(time, duration, FlashKind::Out); }
float EaseHelper::EaseInOutFlash(float time, float duration) {
    return FlashEase(time, duration, FlashKind::InOut);
}

float EaseHelper::DefaultEase(float time, float duration) { return EaseOutQuad(time, duration); }

// Position is the only link to the enum, so an entry moved or inserted rebinds those after it. A
// list that is too short still compiles and leaves null pointers at the end.
const std::array<EaseHelper::EaseFunction, 36>& EaseHelper::EaseTypeDict() {
    static constexpr std::array<EaseFunction, 36> table{
        &EaseLiner,      &EaseInSine,     &EaseOutSine,     &EaseInOutSine,  &EaseInQuad,      &EaseOutQuad,
        &EaseInOutQuad,  &EaseInCubic,    &EaseOutCubic,    &EaseInOutCubic, &EaseInQuart,     &EaseOutQuart,
        &EaseInOutQuart, &EaseInQuint,    &EaseOutQuint,    &EaseInOutQuint, &EaseInExpo,      &EaseOutExpo,
        &EaseInOutExpo,  &EaseInCirc,     &EaseOutCirc,     &EaseInOutCirc,  &EaseInElastic,   &EaseOutElastic,
        &EaseInOutElastic, &EaseInBack,   &EaseOutBack,     &EaseInOutBack,  &EaseInBounce,    &EaseOutBounce,
        &EaseInOutBounce, &EaseFlash,     &EaseInFlash,     &EaseOutFlash,   &EaseInOutFlash,  &DefaultEase,
    };
    return table;
}

float EaseHelper::Evaluate(float time, float duration, CoreEaseType easeType) {
    // Must precede the lookup, since operator[] on the array does no bounds check.
    if (!IsDefined(easeType)) {
        Engine::Log::Error("Unknown ease type " + std::to_string(static_cast<int32_t>(easeType)) +
                           ", eased as Linear");
        return EaseLiner(time, duration);
    }
    return EaseTypeDict()[static_cast<size_t>(easeType)](time, duration);
}

}  // namespace OrvaneCore::CoreMechanics
