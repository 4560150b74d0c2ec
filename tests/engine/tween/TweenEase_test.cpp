/*
 * Pins down the numbers that Easing::Evaluate returns for an elapsed time and a duration, and the
 * names by which eases are looked up. A list of eases drives the end-point checks, and a table of
 * expected values feeds one parameterised test that uses the default shape. The remaining tests
 * pass the optional fourth argument, which is an overshoot for the Back eases and a number of
 * half-steps for Flash, or feed in unusable times and durations. The tests share no changing
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/Ease.hpp"

using namespace Engine;

namespace {

// The Flash family is left out because it need not finish at 1: with its default step count Flash
// ends at 0.29842. The list is kept by hand, so a new ease is covered by the end-point test only
// once it is added here.
constexpr Ease AllButFlash[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,     Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,    Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,     Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,     Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(TweenEase, EveryEaseButFlashRunsFromZeroToOneWhateverTheDuration) {
    for (Ease e : AllButFlash) {
        for (float duration : {0.25f, 1.0f, 7.0f}) {
            SCOPED_TRACE(std::string(EnumToString(e)) + " over " + std::to_string(duration));
            EXPECT_NEAR(Easing::Evaluate(e, 0.0f, duration), 0.0f, 1e-6f);
            EXPECT_NEAR(Easing::Evaluate(e, duration, duration), 1.0f, 1e-6f);
            EXPECT_TRUE(Easing::EndsAtOne(e));
        }
    }
    // Checked exactly because the exponential formula does not reach its ends by itself: 2^(10(x -
    // 1)) at x = 0 is 1/1024, about 0.001, so a tween would start with a visible jump.
    EXPECT_EQ(Easing::Evaluate(Ease::InExpo, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(Ease::OutExpo, 1.0f, 1.0f), 1.0f);
}

struct EaseCase {
    Ease ease;
    float x;         // time, with duration 1
    float expected;
};

class TweenEaseValues : public ::testing::TestWithParam<EaseCase> {};

// Each row is evaluated twice, at duration 1 and stretched to duration 4, so x = 0.3 is also tried
// as 1.2 out of 4. The stretched pass gets a tolerance ten times wider.
TEST_P(TweenEaseValues, MatchTheStandardCurves) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.x, 1.0f), c.expected, 2e-6f) << EnumToString(c.ease) << " at " << c.x;
    // The curve depends on time / duration only.
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.x * 4.0f, 4.0f), c.expected, 2e-5f) << EnumToString(c.ease);
}

INSTANTIATE_TEST_SUITE_P(
    TweenTable, TweenEaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InOutQuint, 0.75f, 0.984375f},
                      EaseCase{Ease::InSine, 0.5f, 0.29289322f}, EaseCase{Ease::OutSine, 0.5f, 0.70710677f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.14644662f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::InOutExpo, 0.5f, 0.5f},
                      EaseCase{Ease::InCirc, 0.5f, 0.13397460f}, EaseCase{Ease::OutCirc, 0.5f, 0.86602540f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::InOutBack, 0.5f, 0.5f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.2f, 0.3025f}, EaseCase{Ease::OutBounce, 0.8f, 0.94f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::InOutBounce, 0.5f, 0.5f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f},
                      // Elastic with the default amplitude 1.70158 and period 0.3 of the duration.
                      EaseCase{Ease::OutElastic, 0.1f, 1.8461399f}, EaseCase{Ease::InElastic, 0.9f, 0.3461399f},
                      // Flash with 1.70158 half-steps: up to 1 at x = 1/1.70158, back down to 0.29842.
                      EaseCase{Ease::Flash, 0.58f, 0.9869164f}, EaseCase{Ease::Flash, 1.0f, 0.29842f},
                      EaseCase{Ease::Flash, 0.25f, 0.425395f}, EaseCase{Ease::OutFlash, 1.0f, 0.5077854f},
                      EaseCase{Ease::InFlash, 0.25f, 0.18096091f}));

TEST(TweenEase, BackOvershootsAndDipsByTheAmountOfItsOvershoot) {
    float lowest = 1.0f;
    // With the default overshoot s = 1.70158 the curve x²((s + 1)x - s) is lowest near x = 0.42,
    // at about -0.1. Steps of 0.001 come close enough to that point for the tolerance.
    for (int i = 0; i <= 1000; ++i) lowest = std::min(lowest, Easing::Evaluate(Ease::InBack, i / 1000.0f, 1.0f));
    EXPECT_NEAR(lowest, -0.1f, 0.001f);
    // A smaller overshoot gives a smaller bump.
    auto peak = [](float overshoot) {
        float top = 0.0f;
        for (int i = 0; i <= 1000; ++i) top = std::max(top, Easing::Evaluate(Ease::OutBack, i / 1000.0f, 1.0f, overshoot));
        return top;
    };
    EXPECT_NEAR(peak(Easing::DefaultOvershoot), 1.1f, 0.001f);
    // An overshoot of 0.5 still passes the target, but only by about 0.008, against 0.1 for the
    // default.
    EXPECT_GT(peak(0.5f), 1.0f);
    EXPECT_LT(peak(0.5f), peak(Easing::DefaultOvershoot));
}

TEST(TweenEase, FlashBlinksAsManyTimesAsItsStepCount) {
    // With 4 half-steps the flash goes up, down, up, down and ends where it began.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.25f, 1.0f, 4.0f), 1.0f, 1e-6f);
    // Time is multiplied by the step count: 0.5 * 4 = 2 half-steps, one up and one down, so the
    // value is back at 0. An even count therefore ends at 0 and an odd one at 1.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5f, 1.0f, 4.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.75f, 1.0f, 4.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 1.0f, 4.0f), 0.0f, 1e-6f);
    // EndsAtOne is given the ease but not the step count, so for a flash it cannot promise an end
    // at 1.
    EXPECT_FALSE(Easing::EndsAtOne(Ease::OutFlash));
}

TEST(TweenEase, DegenerateInputGivesFiniteProgressNeverNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Walks the enum by number, which relies on the values running from 0 without gaps and on
    // InOutFlash being the last. An ease placed after it would be skipped.
    for (int e = 0; e <= static_cast<int>(Ease::InOutFlash); ++e) {
        const Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(EnumToString(ease));
        // No duration: the movement is over.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f, 0.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f, -2.0f), 1.0f);
        // NaN compares false with everything, so a plain `duration <= 0` test would let it
        // through. The result is exactly 1 even for the Flash eases, whose curves end elsewhere.
        EXPECT_EQ(Easing::Evaluate(ease, 0.5f, nan), 1.0f);
        // Time outside the movement is clamped into it.
        EXPECT_TRUE(std::isfinite(Easing::Evaluate(ease, nan, 1.0f)));
        // Compared with the ease's own value at the end and not with 1, because the loop includes
        // the Flash eases.
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 5.0f, 1.0f), Easing::Evaluate(ease, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, -5.0f, 1.0f), Easing::Evaluate(ease, 0.0f, 1.0f));
        // A zero or negative step count for Flash does not divide by zero.
        EXPECT_TRUE(std::isfinite(Easing::Evaluate(ease, 0.5f, 1.0f, 0.0f)));
    }
}

TEST(TweenEase, NamesRoundTripForContent) {
    EXPECT_EQ(EnumFromString<Ease>("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(EnumFromString<Ease>("InOutFlash"), Ease::InOutFlash);
    EXPECT_STREQ(EnumToString(Ease::OutBounce), "OutBounce");
    // An unknown name gives an empty optional, so the caller can tell a typing error in content
    // from a real ease.
    EXPECT_FALSE(EnumFromString<Ease>("Wobbly").has_value());
}

}  // namespace
