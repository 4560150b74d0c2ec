/*
 * Pins down the easing curves that turn a time and a duration into progress. Evaluate picks the
 * function from a table indexed by the enum value, so the enum, that table and the list of names
 * have to keep the same order. Golden holds the curves at seven inner points; the other tests
 * cover what it leaves out, such as the two ends, durations of zero or less, infinities and
 * unknown enum values. The Circ and Flash eases get tests of their own for times outside the
 * duration, where their bare formulas would break down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "engine/content/EnumNames.hpp"
#include "engine/services/Log.hpp"
#include "framework/mechanics/CoreEaseType.hpp"
#include "framework/mechanics/EaseHelper.hpp"

using OrvaneCore::CoreMechanics::CoreEaseType;
using OrvaneCore::CoreMechanics::CoreEaseTypeFromName;
using OrvaneCore::CoreMechanics::CoreEaseTypeNames;
using OrvaneCore::CoreMechanics::EaseHelper;
using OrvaneCore::CoreMechanics::ToString;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The flash eases fall again after their peak and end below 1, so the test of the two ends has to
// skip them.
bool IsFlash(CoreEaseType t) {
    return t == CoreEaseType::Flash || t == CoreEaseType::InFlash || t == CoreEaseType::OutFlash ||
           t == CoreEaseType::InOutFlash;
}

// Each ease's value at x = 1/8, 2/8, ... 7/8 of a 2-second duration, worked out independently from the
// formulas in double precision.
const std::map<CoreEaseType, std::array<float, 7>> Golden{
    {CoreEaseType::Linear, {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}},
    {CoreEaseType::InSine, {0.0192147207f, 0.0761204717f, 0.168530397f, 0.292893234f, 0.44442979f, 0.617316598f, 0.804909715f}},
    {CoreEaseType::OutSine, {0.195090327f, 0.382683442f, 0.555570247f, 0.707106797f, 0.831469627f, 0.923879545f, 0.980785288f}},
    {CoreEaseType::InOutSine, {0.0380602358f, 0.146446617f, 0.308658299f, 0.500000022f, 0.691341741f, 0.853553414f, 0.961939781f}},
    {CoreEaseType::InQuad, {0.015625f, 0.0625f, 0.140625f, 0.25f, 0.390625f, 0.5625f, 0.765625f}},
    {CoreEaseType::OutQuad, {0.234375f, 0.4375f, 0.609375f, 0.75f, 0.859375f, 0.9375f, 0.984375f}},
    {CoreEaseType::InOutQuad, {0.03125f, 0.125f, 0.28125f, 0.5f, 0.71875f, 0.875f, 0.96875f}},
    {CoreEaseType::InCubic, {0.001953125f, 0.015625f, 0.052734375f, 0.125f, 0.244140625f, 0.421875f, 0.669921875f}},
    {CoreEaseType::OutCubic, {0.330078125f, 0.578125f, 0.755859375f, 0.875f, 0.947265625f, 0.984375f, 0.998046875f}},
    {CoreEaseType::InOutCubic, {0.0078125f, 0.0625f, 0.2109375f, 0.5f, 0.7890625f, 0.9375f, 0.9921875f}},
    {CoreEaseType::InQuart, {0.000244140625f, 0.00390625f, 0.0197753906f, 0.0625f, 0.152587891f, 0.31640625f, 0.586181641f}},
    {CoreEaseType::OutQuart, {0.413818359f, 0.68359375f, 0.847412109f, 0.9375f, 0.980224609f, 0.99609375f, 0.999755859f}},
    {CoreEaseType::InOutQuart, {0.001953125f, 0.03125f, 0.158203125f, 0.5f, 0.841796875f, 0.96875f, 0.998046875f}},
    {CoreEaseType::InQuint, {3.05175781e-05f, 0.0009765625f, 0.00741577148f, 0.03125f, 0.0953674316f, 0.237304688f, 0.512908936f}},
    {CoreEaseType::OutQuint, {0.487091064f, 0.762695312f, 0.904632568f, 0.96875f, 0.992584229f, 0.999023438f, 0.999969482f}},
    {CoreEaseType::InOutQuint, {0.00048828125f, 0.015625f, 0.118652344f, 0.5f, 0.881347656f, 0.984375f, 0.999511719f}},
    {CoreEaseType::InExpo, {0.00232267015f, 0.00552427173f, 0.0131390065f, 0.03125f, 0.0743254447f, 0.176776695f, 0.420448208f}},
    {CoreEaseType::OutExpo, {0.579551792f, 0.823223305f, 0.925674555f, 0.96875f, 0.986860994f, 0.994475728f, 0.99767733f}},
    {CoreEaseType::InOutExpo, {0.00276213586f, 0.015625f, 0.0883883476f, 0.5f, 0.911611652f, 0.984375f, 0.997237864f}},
    {CoreEaseType::InCirc, {0.00784325835f, 0.0317541634f, 0.0729751891f, 0.133974596f, 0.21937525f, 0.338562172f, 0.515877082f}},
    {CoreEaseType::OutCirc, {0.484122918f, 0.661437828f, 0.78062475f, 0.866025404f, 0.927024811f, 0.968245837f, 0.992156742f}},
    {CoreEaseType::InOutCirc, {0.0158770817f, 0.0669872981f, 0.169281086f, 0.5f, 0.830718914f, 0.933012702f, 0.984122918f}},
    {CoreEaseType::InElastic, {0.000412650228f, -0.00552427031f, 0.0204231183f, -0.0528837428f, 0.102325784f, -0.122378943f, -0.0746978034f}},
    {CoreEaseType::OutElastic, {1.65353984f, 0.700844381f, 1.10232577f, 0.978366264f, 0.997665689f, 1.00552427f, 0.996389668f}},
    {CoreEaseType::InOutElastic, {-0.00467430664f, 0.0257966698f, -0.124677123f, 0.5f, 1.04143864f, 1.00185778f, 0.99808783f}},
    {CoreEaseType::InBack, {-0.0213106647f, -0.0641365647f, -0.0968185589f, -0.087697506f, -0.00511426479f, 0.182590306f, 0.507075347f}},
    {CoreEaseType::OutBack, {0.492924653f, 0.817409694f, 1.00511426f, 1.08769751f, 1.09681856f, 1.06413656f, 1.02131066f}},
    {CoreEaseType::InOutBack, {-0.0530056931f, -0.0996818483f, 0.0284829207f, 0.5f, 0.971517079f, 1.09968185f, 1.05300569f}},
    {CoreEaseType::InBounce, {0.0380859375f, 0.02734375f, 0.202148438f, 0.234375f, 0.0302734375f, 0.52734375f, 0.881835938f}},
    {CoreEaseType::OutBounce, {0.118164062f, 0.47265625f, 0.969726562f, 0.765625f, 0.797851562f, 0.97265625f, 0.961914062f}},
    {CoreEaseType::InOutBounce, {0.013671875f, 0.1171875f, 0.263671875f, 0.5f, 0.736328125f, 0.8828125f, 0.986328125f}},
    {CoreEaseType::Flash, {0.212697506f, 0.425395012f, 0.638092518f, 0.850790024f, 0.93651247f, 0.723814964f, 0.511117458f}},
    {CoreEaseType::InFlash, {0.045240229f, 0.180960916f, 0.407162061f, 0.723843665f, 0.877055607f, 0.523908103f, 0.261241056f}},
    {CoreEaseType::OutFlash, {0.380154783f, 0.669829108f, 0.869022974f, 0.977736383f, 0.995969334f, 0.923721826f, 0.76099386f}},
    {CoreEaseType::InOutFlash, {0.0904804581f, 0.361921832f, 0.738045949f, 0.955472766f, 0.991938667f, 0.847443652f, 0.521987721f}},
    {CoreEaseType::Default, {0.234375f, 0.4375f, 0.609375f, 0.75f, 0.859375f, 0.9375f, 0.984375f}},
};

}  // namespace

TEST(EaseHelperTest, EveryEaseMatchesItsCurveInsideTheDuration) {
    ASSERT_EQ(Golden.size(), 36u);
    const float duration = 2.0f;
    for (const auto& [type, values] : Golden) {
        for (size_t i = 0; i < values.size(); ++i) {
            // i runs from 0 to 6, so time goes from 0.25 to 1.75 in steps of 0.25. For InQuad the
            // first is x = 0.25 / 2 = 0.125, and 0.125² = 0.015625, the first number in its row.
            const float time = duration * static_cast<float>(i + 1) / 8.0f;
            EXPECT_NEAR(EaseHelper::Evaluate(time, duration, type), values[i], 2e-6f)
                << ToString(type) << " at x = " << (i + 1) << "/8";
        }
    }
}

TEST(EaseHelperTest, EveryEaseButFlashRunsFromZeroToOne) {
    for (float duration : {1.0f, 0.5f, 2.5f, 7.25f, 0.016f}) {
        for (const auto& [type, name] : CoreEaseTypeNames) {
            if (IsFlash(type)) continue;
            EXPECT_NEAR(EaseHelper::Evaluate(0.0f, duration, type), 0.0f, 1e-6f) << name << " d=" << duration;
            EXPECT_NEAR(EaseHelper::Evaluate(duration, duration, type), 1.0f, 1e-6f) << name << " d=" << duration;
        }
        // These are compared exactly because the bare exponentials miss the ends: 2^(10(x - 1)) is
        // 2^-10, about 0.00098, at x = 0, and OutExpo would stop at 0.99902. The ends need a case
        // of their own, so that a value eased to its end lands exactly on the target.
        EXPECT_EQ(EaseHelper::EaseInExpo(0.0f, duration), 0.0f);
        EXPECT_EQ(EaseHelper::EaseOutExpo(duration, duration), 1.0f);
        EXPECT_EQ(EaseHelper::EaseInOutExpo(0.0f, duration), 0.0f);
        EXPECT_EQ(EaseHelper::EaseInOutExpo(duration, duration), 1.0f);
        EXPECT_EQ(EaseHelper::EaseInElastic(duration, duration), 1.0f);
        EXPECT_EQ(EaseHelper::EaseOutElastic(0.0f, duration), 0.0f);
        EXPECT_EQ(EaseHelper::EaseInOutElastic(duration, duration), 1.0f);
    }
}

TEST(EaseHelperTest, GoldenPoints) {
    EXPECT_NEAR(EaseHelper::EaseOutBack(0.5f, 1.0f), 1.0876975f, 1e-6f);
    EXPECT_NEAR(EaseHelper::EaseInBounce(0.0f, 3.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseHelper::EaseInBounce(3.0f, 3.0f), 1.0f, 1e-6f);

    // InOutBounce meets itself at half time from both sides.
    for (float d : {1.0f, 3.0f, 0.4f}) {
        // d / 2 and the largest float below it can fall to different halves of the function, so a
        // mismatch between the halves would show as a jump.
        EXPECT_FLOAT_EQ(EaseHelper::EaseInOutBounce(d / 2, d), 0.5f);
        EXPECT_NEAR(EaseHelper::EaseInOutBounce(std::nextafter(d / 2, 0.0f), d), 0.5f, 1e-5f);
    }

    // InBack dips to about -0.1 before rising.
    float lowest = 1.0f;
    // The curve x²(2.70158x - 1.70158) is lowest near x = 0.42, and steps of 0.001 come close
    // enough to it for the tolerance.
    for (int i = 0; i <= 1000; ++i) lowest = std::min(lowest, EaseHelper::EaseInBack(i / 1000.0f, 1.0f));
    EXPECT_NEAR(lowest, -0.1f, 1e-3f);
}

TEST(EaseHelperTest, ElasticShapeFollowsTheDuration) {
    // With the default period the curve scales with the duration: the same x gives the same value.
    for (float x : {0.1f, 0.35f, 0.7f, 0.9f}) {
        // Both sides have the same x, 0.3 of 3 being 0.1 of 1, so a period kept in seconds instead
        // of as a share of the duration would show.
        EXPECT_NEAR(EaseHelper::EaseInElastic(x * 3.0f, 3.0f), EaseHelper::EaseInElastic(x, 1.0f), 2e-6f);
        EXPECT_NEAR(EaseHelper::EaseOutElastic(x * 3.0f, 3.0f), EaseHelper::EaseOutElastic(x, 1.0f), 2e-6f);
        EXPECT_NEAR(EaseHelper::EaseInOutElastic(x * 3.0f, 3.0f), EaseHelper::EaseInOutElastic(x, 1.0f), 2e-6f);
    }
    // OutElastic overshoots by the amplitude 1.70158 on its first swing, far past a plain sine of 1.
    float highest = 0.0f;
    for (int i = 1; i < 1000; ++i) highest = std::max(highest, EaseHelper::EaseOutElastic(i / 1000.0f, 1.0f));
    EXPECT_GT(highest, 1.3f);
}

TEST(EaseHelperTest, EvaluateDispatchesEveryMemberToItsEase) {
    const auto& table = EaseHelper::EaseTypeDict();
    ASSERT_EQ(table.size(), 36u);
    // Compares function pointers, so two eases with swapped slots are caught even where their
    // curves look alike. These seven are samples; the full set is covered by value through Golden.
    const std::map<CoreEaseType, EaseHelper::EaseFunction> bound{
        {CoreEaseType::Linear, &EaseHelper::EaseLiner},
        {CoreEaseType::InSine, &EaseHelper::EaseInSine},
        {CoreEaseType::OutCirc, &EaseHelper::EaseOutCirc},
        {CoreEaseType::InOutElastic, &EaseHelper::EaseInOutElastic},
        {CoreEaseType::OutBounce, &EaseHelper::EaseOutBounce},
        {CoreEaseType::InOutFlash, &EaseHelper::EaseInOutFlash},
        {CoreEaseType::Default, &EaseHelper::DefaultEase},
    };
    for (const auto& [type, fn] : bound) EXPECT_EQ(table[static_cast<size_t>(type)], fn) << ToString(type);

    for (float t : {0.0f, 0.3f, 0.77f, 1.4f})
        EXPECT_EQ(EaseHelper::Evaluate(t, 1.4f, CoreEaseType::Default), EaseHelper::EaseOutQuad(t, 1.4f));
}

TEST(EaseHelperTest, UnknownEaseIsLoggedAndEasedLinearly) {
    // 36 is the first value past the last ease. Negative values matter as well, because a cast to
    // an unsigned index would turn them into huge ones.
    for (int raw : {36, 99, -1, INT_MIN}) {
        Engine::LogCapture log;
        const float v = EaseHelper::Evaluate(0.25f, 1.0f, static_cast<CoreEaseType>(raw));
        EXPECT_FLOAT_EQ(v, 0.25f) << raw;
        ASSERT_EQ(log.Errors().size(), 1u) << raw;
        EXPECT_TRUE(log.Contains("Unknown ease type")) << raw;
    }
}

TEST(EaseHelperTest, NoDurationMeansFinished) {
    // -0.0 equals 0, and NaN fails every ordered comparison, so a guard written as duration <= 0
    // would let NaN through to the division.
    for (float duration : {0.0f, -0.0f, -1.0f, -Inf, NaN}) {
        for (const auto& [type, name] : CoreEaseTypeNames) {
            for (float time : {0.0f, 0.5f, 3.0f}) {
                // This holds at time 0 too, and for the flash eases, which otherwise end below 1:
                // with no duration there is no curve to follow, and the caller gets the finished
                // value.
                const float v = EaseHelper::Evaluate(time, duration, type);
                EXPECT_EQ(v, 1.0f) << name << " t=" << time << " d=" << duration;
            }
        }
    }
}

TEST(EaseHelperTest, CircEasesStayFinitePastTheirEnd) {
    // A time a rounding step past its duration must not turn into NaN.
    const float past = std::nextafter(1.0f, 2.0f);
    // The next float after 1 is 1 + 2^-23. Its square is above 1, so 1 - sqrt(1 - x²) would take
    // the root of a negative number.
    EXPECT_FLOAT_EQ(EaseHelper::EaseInCirc(past, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(EaseHelper::EaseInOutCirc(past, 1.0f), 1.0f);
    // OutCirc follows sqrt(1 - (x - 1)²), which breaks down only below 0 and above 2, so the list
    // goes far enough on both sides: at 2.5 and at -0.5 the root would be of 1 - 2.25 = -1.25.
    for (float t : {1.5f, 2.5f, -0.5f, -3.0f}) {
        EXPECT_TRUE(std::isfinite(EaseHelper::EaseInCirc(t, 1.0f))) << t;
        EXPECT_TRUE(std::isfinite(EaseHelper::EaseOutCirc(t, 1.0f))) << t;
        EXPECT_TRUE(std::isfinite(EaseHelper::EaseInOutCirc(t, 1.0f))) << t;
    }
}

TEST(EaseHelperTest, FlashRisesToThePeakThenFalls) {
    // Progress is t · n up to the peak and 2 - t · n after it, within the duration. With n =
    // 1.70158, t = 0.7 gives 1.1911 and so 0.8089.
    const float n = EaseHelper::defaultEaseOvershootOrAmplitude;
    const float peak = 1.0f / n;   // about 0.5877 of the duration
    EXPECT_NEAR(EaseHelper::EaseFlash(0.0f, 1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseHelper::EaseFlash(peak * 0.5f, 1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(EaseHelper::EaseFlash(peak, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EaseHelper::EaseFlash(1.0f, 1.0f), 2.0f - n, 1e-5f);   // 0.29842
    EXPECT_NEAR(EaseHelper::EaseFlash(4.0f, 4.0f), 0.29842f, 1e-5f);
    // The variants reshape the same step: In squares it, Out is -q(q - 2).
    for (float t : {0.2f, 0.5f, 0.7f, 0.95f}) {
        const float q = EaseHelper::EaseFlash(t, 1.0f);
        EXPECT_NEAR(EaseHelper::EaseInFlash(t, 1.0f), q * q, 1e-5f) << t;
        EXPECT_NEAR(EaseHelper::EaseOutFlash(t, 1.0f), -q * (q - 2.0f), 1e-5f) << t;
    }
    // Never above 1.
    for (int i = 0; i <= 400; ++i) {
        // Goes on to four times the duration, well past the single rise and fall above. Only the
        // upper limit is checked.
        const float t = i / 100.0f;
        EXPECT_LE(EaseHelper::EaseFlash(t, 1.0f), 1.0f);
        EXPECT_LE(EaseHelper::EaseInOutFlash(t, 1.0f), 1.0f);
    }
}

TEST(EaseHelperTest, FlashNeverCountsStepsOfAnInfiniteTime) {
    for (float time : {Inf, -Inf, NaN}) {
        // An infinite or NaN quotient has no integer step number, and converting it to int is
        // undefined in C++, so the answer has to be given before any counting.
        EXPECT_EQ(EaseHelper::EaseFlash(time, 1.0f), 1.0f) << time;
        EXPECT_EQ(EaseHelper::EaseInFlash(time, 1.0f), 1.0f) << time;
        EXPECT_EQ(EaseHelper::EaseOutFlash(time, 1.0f), 1.0f) << time;
        EXPECT_EQ(EaseHelper::EaseInOutFlash(time, 1.0f), 1.0f) << time;
    }
    // Finite but past any int step count: saturated, capped, no overflow.
    EXPECT_LE(EaseHelper::EaseFlash(1e30f, 1e-10f), 1.0f);
    // Both arguments are finite, but their quotient, 1e40 in size, is above the largest float,
    // about 3.4e38, so checking the arguments alone for infinity is not enough.
    EXPECT_LE(EaseHelper::EaseFlash(-1e30f, 1e-10f), 1.0f);
}

TEST(EaseHelperTest, WeightedEaseBlendsByThePeriod) {
    const float n = EaseHelper::defaultEaseOvershootOrAmplitude;
    struct Case {
        float amplitude, period;
        int step;
        float dir, res, expected;
    };
    // The fourth row by hand: n is 1.70158 and its whole part is odd, so the weight starts from 1
    // - 0.70158 = 0.29842, and times step 1 over n that is 0.17538. res scaled by (n - 1) / n is
    // 0.16492, which is 0.23508 less than 0.4. The period takes half of that off: 0.4 - 0.11754 +
    // 0.17538 = 0.45784.
    const Case cases[] = {
        {n, 0.0f, 1, 1.0f, 0.4f, 0.4f},               // no period: the step's own progress
        {n, 0.0f, 1, 1.0f, 1.7f, 1.0f},               // capped at 1
        {n, 0.0f, 2, -1.0f, -0.3f, -0.3f},            // not floored
        {n, 0.5f, 1, 1.0f, 0.4f, 0.45784033f},        // positive period: fractional step weight
        {2.5f, 0.25f, 3, 1.0f, 0.3f, 0.98f},          // even step count moves a rising step on
        {n, -0.5f, 2, -1.0f, 0.6f, 0.82892017f},      // negative period: weighted by the step index
        {n, -2.0f, 5, 1.0f, 0.9f, 1.0f},              // ... and capped
        {0.0f, 0.5f, 3, 1.0f, 0.6f, 0.6f},            // no steps: nothing to weight by
        {2.0f, -1.0f, INT_MAX, 1.0f, 0.5f, 1.0f},     // the step adjustment cannot overflow
    };
    // In the fifth row the whole part 2 is even and the step rises, so step 3 counts as 4: 0.5 · 4
    // / 2.5 = 0.8, 0.3 · (2.5 - 4) / 2.5 = -0.18, and 0.3 - 0.25 · 0.48 + 0.8 = 0.98. In the last
    // row the same move on would take INT_MAX past the range of int.
    for (const Case& c : cases)
        EXPECT_NEAR(EaseHelper::WeightedEase(c.amplitude, c.period, c.step, 0.5f, c.dir, c.res), c.expected, 1e-6f)
            << c.amplitude << " " << c.period << " " << c.step;
}

TEST(CoreEaseTypeTest, NamesRoundTrip) {
    ASSERT_EQ(CoreEaseTypeNames.size(), 36u);
    for (size_t i = 0; i < CoreEaseTypeNames.size(); ++i) {
        const auto& [value, name] = CoreEaseTypeNames[i];
        // The value must equal the position, so an ease added in the middle shifts those after it,
        // which the check on Flash below would also catch.
        EXPECT_EQ(static_cast<size_t>(value), i);
        EXPECT_STREQ(ToString(value), name);
        EXPECT_EQ(CoreEaseTypeFromName(name), value);
        EXPECT_EQ(Engine::EnumFromString<CoreEaseType>(name), value);   // how content fields load it
    }
    EXPECT_EQ(CoreEaseTypeFromName("OutBack"), CoreEaseType::OutBack);
    EXPECT_EQ(static_cast<int>(CoreEaseType::Flash), 31);
    // Names match exactly: a change of case, a trailing blank or an empty text gives no value
    // instead of a near match.
    EXPECT_EQ(CoreEaseTypeFromName("outback"), std::nullopt);
    EXPECT_EQ(CoreEaseTypeFromName("Linear "), std::nullopt);
    EXPECT_EQ(CoreEaseTypeFromName(""), std::nullopt);
    EXPECT_STREQ(ToString(static_cast<CoreEaseType>(36)), "Unknown");
    EXPECT_STREQ(ToString(static_cast<CoreEaseType>(-1)), "Unknown");
}
