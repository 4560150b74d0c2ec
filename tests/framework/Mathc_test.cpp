/*
 * Checks the Mathc helpers against hand-computed values: remapping with and without clamping, a
 * step, a containment test, level curves, hop curves and a tangent formula. The tests are
 * independent of each other and need no set-up. Their tables lean towards inputs where dividing by
 * a range or a factor would break down, such as equal bounds, falling ranges and zero factors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/helpers/Mathc.hpp"

using Engine::Vector2;
using Engine::Vector3;
using OrvaneCore::Helpers::Mathc;

namespace {
// Compares per component, so a failure names the axis that is off. The tolerance is absolute,
// which suits the small coordinates used here.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}
}  // namespace

TEST(MathcTest, MapIsUnclampedAndSurvivesAnEmptyInputRange) {
    struct Case {
        double x, inMin, inMax, outMin, outMax, expected;
    };
    // The position within the input range is scaled onto the output range: for 2 in 10..0 that is
    // (2 - 10) / (0 - 10) = 0.8.
    const Case cases[] = {
        {5, 0, 10, 0, 1, 0.5},
        {15, 0, 10, 0, 1, 1.5},      // no clamping
        {-5, 0, 10, 100, 200, 50},
        {2, 10, 0, 0, 1, 0.8},       // falling input range
        {3, 3, 3, 7, 9, 9},          // empty input range: the end of the output range, not 0/0
        {-8, 3, 3, 7, 9, 9},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Mathc::Map(c.x, c.inMin, c.inMax, c.outMin, c.outMax), c.expected) << c.x << " " << c.inMin;
}

TEST(MathcTest, ClampedMapHoldsTheEnds) {
    struct Case {
        double x, inMin, inMax, outMin, outMax, expected;
    };
    // Equal bounds behave like a falling range: a value above the bound gives outMin, a value at
    // or below it gives outMax. So with bounds 4 and 4, 5 gives 0 while 4 and 3 give 1.
    const Case cases[] = {
        {-1, 0, 10, 0, 1, 0},
        {11, 0, 10, 0, 1, 1},
        {2.5, 0, 10, 0, 1, 0.25},
        {0, 0, 10, 4, 8, 4},
        {10, 0, 10, 4, 8, 8},
        {5, 10, 0, 0, 1, 0.5},      // falling range
        {11, 10, 0, 0, 1, 0},
        {-1, 10, 0, 0, 1, 1},
        {4, 4, 4, 0, 1, 1},         // equal bounds: a finite end value
        {5, 4, 4, 0, 1, 0},
        {3, 4, 4, 0, 1, 1},
        {0.5, 0, 1, 10, -10, 0},    // falling output range
    };
    for (const Case& c : cases) {
        const double v = Mathc::ClampedMap(c.x, c.inMin, c.inMax, c.outMin, c.outMax);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_DOUBLE_EQ(v, c.expected) << c.x << " in [" << c.inMin << ", " << c.inMax << "]";
    }
}

TEST(MathcTest, StepAndSquare) {
    // The edge belongs to the upper side: equal values already give 1.
    EXPECT_EQ(Mathc::Step(1.0, 1.0), 1.0);
    EXPECT_EQ(Mathc::Step(0.999, 1.0), 0.0);
    // The one coordinate x must lie in [minX, minX + width) and in [minY, minY + height).
    EXPECT_TRUE(Mathc::InSquare(2.0, 1.0, 1.5, 2.0, 2.0));
    // 1.5 is the larger of the two lower bounds, so this pins that a lower bound itself counts as
    // inside.
    EXPECT_TRUE(Mathc::InSquare(1.5, 1.0, 1.5, 2.0, 2.0));
    EXPECT_FALSE(Mathc::InSquare(1.2, 1.0, 1.5, 2.0, 2.0));   // inside x only
    EXPECT_FALSE(Mathc::InSquare(3.0, 1.0, 1.5, 2.0, 2.0));   // right edge excluded
    EXPECT_FALSE(Mathc::InSquare(0.5, 1.0, 1.5, 2.0, 2.0));
}

TEST(MathcTest, LevelCurves) {
    EXPECT_NEAR(Mathc::OutSine(2.0f, 1.0f), 3.0f, 1e-6f);
    EXPECT_NEAR(Mathc::OutSine(0.0f, 0.5f), std::sin(0.25f * 3.14159265f), 1e-6f);
    EXPECT_NEAR(Mathc::SquareRoot(1.0f, 4.0f), 1.0f + 4.0f + 32.0f, 1e-4f);
    EXPECT_NEAR(Mathc::SquareRoot(0.5f, 0.0f), 0.5f, 1e-6f);
}

TEST(MathcTest, SmoothCurveHopsAboveTheStraightLine) {
    const Vector2 a{0, 0}, b{4, 2};
    EXPECT_EQ(Mathc::SmoothCurve(a, b, 3, 0), a);
    EXPECT_EQ(Mathc::SmoothCurve(a, b, 3, 1), b);
    const Vector2 mid = Mathc::SmoothCurve(a, b, 3, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2.0f);
    // The line's midpoint has y = 1 and the arc adds 4·3·(0.5 − 0.25) = 3.
    EXPECT_FLOAT_EQ(mid.y, 1.0f + 3.0f);
    // Past the end the position stays at `end` but the arc keeps its unclamped t: 4·3·(1.5 − 2.25) = −9.
    const Vector2 past = Mathc::SmoothCurve(a, b, 3, 1.5f);
    EXPECT_FLOAT_EQ(past.x, 4.0f);
    EXPECT_FLOAT_EQ(past.y, 2.0f - 9.0f);

    const Vector3 s{1, 2, 3}, e{5, 2, 11};
    ExpectVec(Mathc::SmoothCurveX(s, e, 2, 0.5f), {3 + 2, 2, 7});
    ExpectVec(Mathc::SmoothCurveY(s, e, 2, 0.5f), {3, 2 + 2, 7});
    ExpectVec(Mathc::SmoothCurveZ(s, e, 2, 0.5f), {3, 2, 7 + 2});
    // At t = 0.25 the arc adds 4·2·(0.25 − 0.0625) = 1.5, to y only.
    ExpectVec(Mathc::SmoothCurveY(s, e, 2, 0.25f), {2, 2 + 1.5f, 5});
    // Before the start the position holds at s, yet the arc goes on: 4·2·(−0.5 − 0.25) = −6.
    ExpectVec(Mathc::SmoothCurveY(s, e, 2, -0.5f), {1, 2 - 6, 3});
}

TEST(MathcTest, CartesianFormula) {
    EXPECT_NEAR(Mathc::CartesianFormula(1.0f, 2.0f, 3.0f), std::tan(0.5f) * 3.0f, 1e-6f);
    // The sign of the first argument drops out: (−2)·(−2)/8 gives the same 0.5 as 1·1/2 above.
    EXPECT_NEAR(Mathc::CartesianFormula(-2.0f, 8.0f, 1.0f), std::tan(0.5f), 1e-6f);
    // No division factor: flat, never NaN.
    EXPECT_EQ(Mathc::CartesianFormula(0.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathc::CartesianFormula(2.0f, 0.0f, 3.0f), 0.0f);
}
