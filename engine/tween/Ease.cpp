/*
 * Computes eased progress with one closed formula per curve, worked in double and narrowed to
 * float only on return. Evaluate settles a zero, negative or NaN duration and clamps the time
 * before its switch picks the formula, and the bounce, elastic and Flash helpers rely on that,
 * since they divide by the duration unchecked. Nothing is kept between calls, so a result depends
 * on the arguments alone and times may be asked for in any order.
 */
#include "engine/tween/Ease.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::Easing {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = Pi / 2.0;
constexpr double TwoPi = Pi * 2.0;

double OutBounce(double time, double duration) {
    // Four parabolas of equal curvature, each shifted to its own centre and lifted so that
    // neighbours meet at 1. 7.5625 is 2.75 squared, which makes the first arc reach 1 exactly at x
    // = 1/2.75. Halfway through, x = 0.5 falls in the second arc: 7.5625 * 0.04545² + 0.75 =
    // 0.7656.
    double x = time / duration;
    if (x < 1.0 / 2.75) return 7.5625 * x * x;
    if (x < 2.0 / 2.75) {
        x -= 1.5 / 2.75;
        return 7.5625 * x * x + 0.75;
    }
    if (x < 2.5 / 2.75) {
        x -= 2.25 / 2.75;
        return 7.5625 * x * x + 0.9375;
    }
    x -= 2.625 / 2.75;
    return 7.5625 * x * x + 0.984375;
}

// The same bounce played backwards in time and turned upside down, so the small hops come first.
double InBounce(double time, double duration) { return 1.0 - OutBounce(duration - time, duration); }

// Amplitude and phase shift of an elastic ease for period p.
void ElasticShape(double amplitude, double p, double& a, double& s) {
    // Below 1 the arcsine of 1/a does not exist, so the amplitude is raised to 1, whose
    // quarter-period shift is p / 4.
    if (amplitude < 1.0) {
        a = 1.0;
        s = p / 4.0;
    } else {
        a = amplitude;
        // This shift makes a * sin(s * TwoPi / p) equal 1, so the wave exactly cancels the
        // constant in the callers' formulas where the curve starts.
        s = p / TwoPi * std::asin(1.0 / a);
    }
}

// The Flash eases run through `steps` half-steps, alternately up and down; `period` weights them toward
// the end (positive) or the start (negative).
double Weighted(double steps, double period, int stepIndex, double dir, double res) {
    const int whole = static_cast<int>(steps);
    // Gives the step index the same parity as the whole step count. With 4 steps, half-steps 1 and
    // 2 both count as 2, and 3 and 4 both as 4, so the rise and fall of one blink share a weight.
    if (dir > 0 && whole % 2 == 0)
        ++stepIndex;
    else if (dir < 0 && whole % 2 != 0)
        ++stepIndex;
    double f = 0.0;
    double e = 0.0;
    if (period > 0) {
        // The fractional part of the step count adds an offset that grows with the step index. An
        // even whole count such as 4 leaves it at 0; an odd one such as 3 starts from 1 before
        // scaling.
        const double t = std::trunc(steps);
        f = steps - t;
        if (std::fmod(t, 2.0) > 0) f = 1.0 - f;
        f = f * stepIndex / steps;
        e = res * (steps - stepIndex) / steps;
    } else if (period < 0) {
        period = -period;
        e = res * stepIndex / steps;
    }
    // A period of 0 leaves res as it is. With 4 steps and period 1 the two peaks come out at 0.5
    // and 0; with period -1 at 0.5 and 1. The cap holds the sum at 1 or below.
    return std::min(res + (e - res) * period + f, 1.0);
}

double FlashEase(Ease ease, double time, double duration, double steps, double period) {
    // Written as a negated test so that a NaN count also becomes one step.
    if (!(steps > 0.0)) steps = 1.0;
    // Half-steps count from 1, and odd ones rise while even ones fall. Time 0 gives k = 0, which
    // counts as even and works out to 0 below.
    const int k = static_cast<int>(std::ceil(time / duration * steps));
    const double d = duration / steps;
    const double dir = (k % 2 != 0) ? 1.0 : -1.0;
    // On a falling half-step tau runs from -d to 0, and dir turns that into 1 down to 0. For 4
    // steps over 2 s at 0.75 s: d = 0.5, k = 2, tau = 0.25 - 0.5 = -0.25, so the position is 0.5.
    double tau = time - d * (k - 1);
    if (k % 2 == 0) tau -= d;
    double r;
    switch (ease) {
        case Ease::InFlash: {
            const double q = dir * tau / d;
            r = q * q;
            break;
        }
        case Ease::OutFlash: {
            const double q = dir * tau / d;
            r = -q * (q - 2.0);
            break;
        }
        case Ease::InOutFlash: {
            // Halving the divisor makes q run from 0 to 2 within one half-step, with the curve's
            // two halves meeting at q = 1.
            double q = dir * tau / (d * 0.5);
            if (q < 1.0) {
                r = 0.5 * q * q;
            } else {
                q -= 1.0;
                r = -0.5 * (q * (q - 2.0) - 1.0);
            }
            break;
        }
        default:
            r = dir * tau / d;
            break;
    }
    return Weighted(steps, period, k, dir, r);
}

}  // namespace

float Evaluate(Ease ease, float timeIn, float durationIn, float overshootOrAmplitude, float periodIn) {
    // A finished or instant movement is at its end; keeping time inside [0, duration] also keeps the
    // stepped Flash eases and the power curves away from NaN and runaway values.
    if (!(durationIn > 0.0f)) return 1.0f;
    const double duration = durationIn;
    // NaN is replaced before the clamp because its comparisons are all false and clamp would let
    // it through.
    const double time = std::clamp(std::isnan(timeIn) ? 0.0 : static_cast<double>(timeIn), 0.0, duration);
    const double x = time / duration;
    // The InOut curves use u, which runs from 0 to 2 and reaches 1 at half time, where their two
    // formulas meet at 0.5.
    const double u = time / (duration * 0.5);
    const double A = overshootOrAmplitude;
    const double P = periodIn;

    double r;
    switch (ease) {
        case Ease::Linear: r = x; break;
        case Ease::InSine: r = 1.0 - std::cos(x * HalfPi); break;
        case Ease::OutSine: r = std::sin(x * HalfPi); break;
        case Ease::InOutSine: r = -0.5 * (std::cos(Pi * x) - 1.0); break;
        case Ease::InQuad: r = x * x; break;
        case Ease::OutQuad: r = -x * (x - 2.0); break;
        case Ease::InOutQuad:
            if (u < 1.0) {
                r = 0.5 * u * u;
            } else {
                const double v = u - 1.0;
                r = -0.5 * (v * (v - 2.0) - 1.0);
            }
            break;
        case Ease::InCubic: r = x * x * x; break;
        case Ease::OutCubic: {
            const double v = x - 1.0;
            r = v * v * v + 1.0;
            break;
        }
        case Ease::InOutCubic:
            if (u < 1.0) {
                r = 0.5 * u * u * u;
            } else {
                // Shifted so that v runs from -1 to 0 in the second half, which puts the end of
                // the curve exactly on 1.
                const double v = u - 2.0;
                r = 0.5 * (v * v * v + 2.0);
            }
            break;
        case Ease::InQuart: r = x * x * x * x; break;
        case Ease::OutQuart: {
            const double v = x - 1.0;
            r = -(v * v * v * v - 1.0);
            break;
        }
        case Ease::InOutQuart:
            if (u < 1.0) {
                r = 0.5 * u * u * u * u;
            } else {
                const double v = u - 2.0;
                r = -0.5 * (v * v * v * v - 2.0);
            }
            break;
        case Ease::InQuint: r = x * x * x * x * x; break;
        case Ease::OutQuint: {
            const double v = x - 1.0;
            r = v * v * v * v * v + 1.0;
            break;
        }
        case Ease::InOutQuint:
            if (u < 1.0) {
                r = 0.5 * u * u * u * u * u;
            } else {
                const double v = u - 2.0;
                r = 0.5 * (v * v * v * v * v + 2.0);
            }
            break;
        // The power never reaches 0: at the start it would still give 2^-10, about 0.001. The Expo
        // eases therefore set such an end by hand.
        case Ease::InExpo: r = time == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (x - 1.0)); break;
        case Ease::OutExpo: r = time == duration ? 1.0 : 1.0 - std::pow(2.0, -10.0 * x); break;
        case Ease::InOutExpo:
            if (time == 0.0)
                r = 0.0;
            else if (time == duration)
                r = 1.0;
            else if (u < 1.0)
                r = 0.5 * std::pow(2.0, 10.0 * (u - 1.0));
            else
                r = 0.5 * (2.0 - std::pow(2.0, -10.0 * (u - 1.0)));
            break;
        case Ease::InCirc: r = -(std::sqrt(std::max(0.0, 1.0 - x * x)) - 1.0); break;
        case Ease::OutCirc: {
            const double v = x - 1.0;
            r = std::sqrt(std::max(0.0, 1.0 - v * v));
            break;
        }
        case Ease::InOutCirc:
            if (u < 1.0) {
                r = -0.5 * (std::sqrt(std::max(0.0, 1.0 - u * u)) - 1.0);
            } else {
                const double v = u - 2.0;
                r = 0.5 * (std::sqrt(std::max(0.0, 1.0 - v * v)) + 1.0);
            }
            break;
        case Ease::InElastic:
        case Ease::OutElastic: {
            // Both ends are set by hand because the decaying wave still has a small remainder
            // there.
            if (time == 0.0) {
                r = 0.0;
                break;
            }
            if (x == 1.0) {
                r = 1.0;
                break;
            }
            // The period is in the unit of the duration, seconds: a 2 s tween with P = 0 swings
            // with a period of 0.6 s.
            const double p = P == 0.0 ? duration * 0.3 : P;
            double a, s;
            ElasticShape(A, p, a, s);
            if (ease == Ease::InElastic) {
                const double c = x - 1.0;
                r = -(a * std::pow(2.0, 10.0 * c) * std::sin((duration * c - s) * TwoPi / p));
            } else {
                r = a * std::pow(2.0, -10.0 * x) * std::sin((duration * x - s) * TwoPi / p) + 1.0;
            }
            break;
        }
        case Ease::InOutElastic: {
            if (time == 0.0) {
                r = 0.0;
                break;
            }
            if (u == 2.0) {
                r = 1.0;
                break;
            }
            const double p = P == 0.0 ? duration * (0.3 * 1.5) : P;
            double a, s;
            ElasticShape(A, p, a, s);
            const double c = u - 1.0;
            const double theta = (duration * c - s) * TwoPi / p;
            // Both halves give 0.5 at u = 1, because the shift from ElasticShape makes a *
            // sin(theta) equal -1 there.
            if (u < 1.0)
                r = -0.5 * (a * std::pow(2.0, 10.0 * c) * std::sin(theta));
            else
                r = a * std::pow(2.0, -10.0 * c) * std::sin(theta) * 0.5 + 1.0;
            break;
        }
        // Negative until x passes A / (A + 1). With the default overshoot the dip is about 0.1
        // below the start, near x = 0.42.
        case Ease::InBack: r = x * x * ((A + 1.0) * x - A); break;
        case Ease::OutBack: {
            const double v = x - 1.0;
            r = v * v * ((A + 1.0) * v + A) + 1.0;
            break;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot; the larger s brings it
            // back to about 0.1 for the default A.
            const double s = A * 1.525;
            if (u < 1.0) {
                r = 0.5 * (u * u * ((s + 1.0) * u - s));
            } else {
                const double v = u - 2.0;
                r = 0.5 * (v * v * ((s + 1.0) * v + s) + 2.0);
            }
            break;
        }
        case Ease::InBounce: r = InBounce(time, duration); break;
        case Ease::OutBounce: r = OutBounce(time, duration); break;
        case Ease::InOutBounce:
            // Each half plays a full bounce at double speed, squeezed into 0 to 0.5 and then 0.5
            // to 1.
            if (time < duration * 0.5)
                r = InBounce(time * 2.0, duration) * 0.5;
            else
                r = OutBounce(time * 2.0 - duration, duration) * 0.5 + 0.5;
            break;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        // Here A is the number of half-steps and P the weighting, so the result need not end at 1:
        // an even whole count ends at 0.
        case Ease::InOutFlash: r = FlashEase(ease, time, duration, A, P); break;
        default: r = x; break;
    }
    return static_cast<float>(r);
}

}  // namespace Engine::Easing
