/*
 * Checks the math helpers: frame-rate independent smoothing, springs, rounding, rotation,
 * projection, range mapping and random values. Most tests compare a call with numbers worked out
 * by hand, exactly where the result must be exact and within a tolerance where floating-point
 * error is expected. Springs depend on the global frame clock as well as on their arguments, so
 * their fixture resets Engine::Time before and after. Random tests replay a seed and compare with
 * direct generator draws, and their fixture saves and restores the shared generator.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/services/Random.hpp"
#include "engine/core/Time.hpp"
#include "framework/helpers/MathCExtended.hpp"

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

namespace {

// Compares each component on its own, so a failure shows which axis is off. The tolerance absorbs
// rounding from trigonometry.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Keeps the shared generator as the test found it.
class MathCExtendedRandomTest : public ::testing::Test {
protected:
    void SetUp() override { _saved = Engine::Random::GetState(); }
    void TearDown() override { Engine::Random::SetState(_saved); }

private:
    Engine::Random::State _saved{};
};

// Spring reads the frame time from the global clock, so a frame begun in one test must not carry
// over into another.
class MathCExtendedSpringTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Time::Reset(); }
    void TearDown() override { Engine::Time::Reset(); }
};

}  // namespace

TEST(MathCExtendedTest, LerpIsFrameRateIndependent) {
    EXPECT_EQ(MathCExtended::Lerp(5.0f, 10.0f, 0.5f, 0.0f), 5.0f);
    // The rate is the share covered in one 60 Hz frame: half of the way from 5 to 10 is 7.5. At 30
    // Hz the call spans two such frames, a quarter of the distance is left, and the result is
    // 8.75.
    EXPECT_NEAR(MathCExtended::Lerp(5.0f, 10.0f, 0.5f, 1.0f / 60.0f), 7.5f, 1e-5f);
    EXPECT_NEAR(MathCExtended::Lerp(5.0f, 10.0f, 0.5f, 1.0f / 30.0f), 8.75f, 1e-5f);
    // Two 60 Hz calls land where one 30 Hz call does.
    const float twice = MathCExtended::Lerp(MathCExtended::Lerp(5.0f, 10.0f, 0.3f, 1 / 60.0f), 10.0f, 0.3f, 1 / 60.0f);
    EXPECT_NEAR(twice, MathCExtended::Lerp(5.0f, 10.0f, 0.3f, 1 / 30.0f), 1e-5f);
    // Rates of 1 and above land exactly on the target and rates of 0 and below stay exactly at the
    // start, whatever the positive time step.
    for (float dt : {0.001f, 1 / 60.0f, 0.5f}) {
        EXPECT_EQ(MathCExtended::Lerp(5.0f, 10.0f, 1.0f, dt), 10.0f) << dt;
        EXPECT_EQ(MathCExtended::Lerp(5.0f, 10.0f, 1.7f, dt), 10.0f) << dt;
        EXPECT_EQ(MathCExtended::Lerp(5.0f, 10.0f, 0.0f, dt), 5.0f) << dt;
        EXPECT_EQ(MathCExtended::Lerp(5.0f, 10.0f, -0.4f, dt), 5.0f) << dt;
    }
}

TEST(MathCExtendedTest, LerpRateOfNoTimeIsOne) {
    // LerpRate gives the share of the distance still left, (1 - rate)^(60 · dt), not the share
    // covered.
    EXPECT_NEAR(MathCExtended::LerpRate(0.5f, 1.0f / 60.0f), 0.5f, 1e-6f);
    // Sixty frames leave 0.5^60, about 8.7e-19, so the tolerance must be far smaller than that to
    // mean anything.
    EXPECT_NEAR(MathCExtended::LerpRate(0.5f, 1.0f), std::pow(0.5f, 60.0f), 1e-22f);
    // Rates are limited to 0..1 first: -1 counts as 0 and leaves everything, while 1 leaves
    // nothing.
    EXPECT_EQ(MathCExtended::LerpRate(-1.0f, 0.2f), 1.0f);
    EXPECT_EQ(MathCExtended::LerpRate(1.0f, 0.2f), 0.0f);
    // (1 - 1)^0 is 1, not the NaN of log2(0) · 0.
    EXPECT_EQ(MathCExtended::LerpRate(1.0f, 0.0f), 1.0f);
    EXPECT_EQ(MathCExtended::LerpRate(0.3f, 0.0f), 1.0f);
}

TEST(MathCExtendedTest, LerpOfVectorsAndColoursWorksPerComponent) {
    const float dt = 1.0f / 60.0f;
    const Vector2 v2 = MathCExtended::Lerp(Vector2{0, 10}, Vector2{10, 0}, 0.5f, dt);
    EXPECT_NEAR(v2.x, 5.0f, 1e-5f);
    EXPECT_NEAR(v2.y, 5.0f, 1e-5f);
    ExpectVec(MathCExtended::Lerp(Vector3{0, 2, -4}, Vector3{4, 2, 4}, 0.5f, dt), {2, 2, 0});
    // One frame at 0.75 covers three quarters of the way: x goes from 0 to 6 and w from 8 down to
    // 2.
    const Vector4 v4 = MathCExtended::Lerp(Vector4{0, 0, 0, 8}, Vector4{8, 8, 8, 0}, 0.75f, dt);
    EXPECT_NEAR(v4.x, 6.0f, 1e-5f);
    EXPECT_NEAR(v4.w, 2.0f, 1e-5f);
    // No elapsed time must return the start value bit for bit, hence the exact comparison.
    EXPECT_EQ(MathCExtended::Lerp(Vector3{1, 2, 3}, Vector3{9, 9, 9}, 0.5f, 0.0f), (Vector3{1, 2, 3}));

    const Engine::Color c = MathCExtended::Lerp(Engine::Color{0, 1, 0, 1}, Engine::Color{1, 0, 0, 0}, 0.5f, dt);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);

    using C32 = MathCExtended::Color32;
    // 127.5 truncates to 127; exact values stay exact.
    EXPECT_EQ(MathCExtended::Lerp(C32{0, 255, 100, 255}, C32{255, 0, 100, 0}, 0.5f, dt), (C32{127, 127, 100, 127}));
    EXPECT_EQ(MathCExtended::Lerp(C32{0, 255, 100, 255}, C32{255, 0, 100, 0}, 1.0f, dt), (C32{255, 0, 100, 0}));
    EXPECT_EQ(MathCExtended::Lerp(C32{3, 4, 5, 6}, C32{255, 0, 100, 0}, 0.9f, 0.0f), (C32{3, 4, 5, 6}));
}

TEST(MathCExtendedTest, QuaternionLerp) {
    const Quaternion from = Engine::Math::Euler(0, 0, 0);
    const Quaternion to = Engine::Math::Euler(0, 90, 0);
    EXPECT_EQ(MathCExtended::Lerp(from, to, 0.5f, 0.0f), from);
    EXPECT_NEAR(Engine::Math::Angle(MathCExtended::Lerp(from, to, 1.0f, 0.1f), to), 0.0f, 1e-3f);
    const Quaternion half = MathCExtended::Lerp(from, to, 0.5f, 1.0f / 60.0f);
    // Halfway between two rotations, a spherical blend and a normalised linear blend agree, so
    // this holds for either. The length check below makes sure that the result is still a unit
    // rotation.
    EXPECT_NEAR(Engine::Math::Angle(half, from), 45.0f, 0.1f);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
}

TEST_F(MathCExtendedSpringTest, SpringVelocityFormula) {
    const float omega = 2.0f * 3.1415927f * 2.0f;
    // The old velocity, plus the pull toward the target, ω² · dt · distance, minus the damping, 2
    // · ω · dt · damping · velocity. With ω about 12.566 that is 1.5 + 47.37 - 1.13, about 47.74.
    const float expected = 1.5f + omega * omega * 0.1f * (4.0f - 1.0f) - 2.0f * omega * 0.1f * 0.3f * 1.5f;
    EXPECT_NEAR(MathCExtended::SpringVelocity(1.0f, 4.0f, 1.5f, 0.3f, 2.0f, 123.0f, 0.1f), expected, 1e-4f);
    // `speed` plays no part.
    EXPECT_EQ(MathCExtended::SpringVelocity(1.0f, 4.0f, 1.5f, 0.3f, 2.0f, 0.0f, 0.1f),
              MathCExtended::SpringVelocity(1.0f, 4.0f, 1.5f, 0.3f, 2.0f, 9.0f, 0.1f));
}

TEST_F(MathCExtendedSpringTest, SpringKeepsItsVelocityInAFrameOfNoTime) {
    // Sets the clock to zero while the call below passes 0.25 as its own time step, which
    // separates the two uses of time.
    Engine::Time::BeginFrame(0.0f);
    ASSERT_EQ(Engine::Time::DeltaTime(), 0.0f);
    float value = 1.0f, velocity = 2.0f;
    MathCExtended::Spring(value, 10.0f, velocity, 0.5f, 1.0f, 0.5f, 0.25f);
    EXPECT_EQ(velocity, 2.0f);
    // The value still moves by velocity times the passed step: 1 + 2 · 0.25 = 1.5. Only the change
    // of velocity depends on the clock.
    EXPECT_FLOAT_EQ(value, 1.5f);
}

TEST_F(MathCExtendedSpringTest, SpringSmoothsTheVelocityOverTheFrameTime) {
    // Clock and argument agree here, as they would in a normal frame.
    Engine::Time::BeginFrame(1.0f / 60.0f);
    const float dt = 1.0f / 60.0f;
    {
        // speed 1: the new velocity is taken whole.
        float value = 0.0f, velocity = 0.0f;
        const float stepped = MathCExtended::SpringVelocity(0.0f, 1.0f, 0.0f, 0.4f, 1.5f, 1.0f, dt);
        MathCExtended::Spring(value, 1.0f, velocity, 0.4f, 1.5f, 1.0f, dt);
        EXPECT_FLOAT_EQ(velocity, stepped);
        // The value moves with the new velocity, not the old one; the old one is 0 and would leave
        // the value at 0.
        EXPECT_FLOAT_EQ(value, stepped * dt);
    }
    {
        // speed 0.5 over one 60 Hz frame: halfway from the old velocity to the new one.
        float value = 0.0f, velocity = 1.0f;
        const float stepped = MathCExtended::SpringVelocity(0.0f, 1.0f, 1.0f, 0.4f, 1.5f, 0.5f, dt);
        MathCExtended::Spring(value, 1.0f, velocity, 0.4f, 1.5f, 0.5f, dt);
        // The velocity starts at 1 and the formula gives about 2.355, so half smoothing lands near
        // 1.677.
        EXPECT_NEAR(velocity, (1.0f + stepped) / 2.0f, 1e-4f);
    }
    // A damped spring settles on its target.
    Vector3 pos{0, 5, -3}, vel{0, 0, 0};
    // 600 steps are ten simulated seconds, ample for a one-hertz spring with damping 0.7 to come
    // to rest.
    for (int i = 0; i < 600; ++i) MathCExtended::Spring(pos, Vector3{2, 2, 2}, vel, 0.7f, 1.0f, 1.0f, dt);
    ExpectVec(pos, {2, 2, 2}, 1e-3f);
    Vector2 p2{0, 0}, v2{0, 0};
    Vector4 p4{0, 0, 0, 0}, v4{0, 0, 0, 0};
    // Each spring needs a velocity of its own that survives between calls, since it carries the
    // motion from step to step.
    for (int i = 0; i < 600; ++i) {
        MathCExtended::Spring(p2, Vector2{1, -1}, v2, 0.7f, 1.0f, 1.0f, dt);
        MathCExtended::Spring(p4, Vector4{1, 2, 3, 4}, v4, 0.7f, 1.0f, 1.0f, dt);
    }
    EXPECT_NEAR(p2.y, -1.0f, 1e-3f);
    EXPECT_NEAR(p4.w, 4.0f, 1e-3f);
}

TEST(MathCExtendedTest, ClampWithSwitches) {
    EXPECT_EQ(MathCExtended::Clamp(-5, 0, 10, true, true), 0);
    // The two flags switch the lower and upper limit separately. With the lower one off, -5 passes
    // through; with the upper one off, 15 does.
    EXPECT_EQ(MathCExtended::Clamp(-5, 0, 10, false, true), -5);
    EXPECT_EQ(MathCExtended::Clamp(15, 0, 10, true, true), 10);
    EXPECT_EQ(MathCExtended::Clamp(15, 0, 10, true, false), 15);
    EXPECT_EQ(MathCExtended::Clamp(5, 0, 10, true, true), 5);
}

TEST(MathCExtendedTest, Rounding) {
    struct Half {
        float in, out;
    };
    // The results fall toward zero: 1.7 gives 1.5, -1.7 gives -1.5, and 0.4 gives 0 although 0.5
    // is nearer.
    for (const Half& c : {Half{1.7f, 1.5f}, Half{-1.7f, -1.5f}, Half{1.2f, 1.0f}, Half{2.0f, 2.0f}, Half{0.4f, 0.0f}})
        EXPECT_FLOAT_EQ(MathCExtended::RoundToNearestHalf(c.in), c.out) << c.in;

    struct Dec {
        float value;
        int decimals;
        float out;
    };
    // The rows fit a scale of ten times the count of decimals, or 1 when the count is zero or
    // negative. For two decimals 1.234 · 20 = 24.68 rounds to 25, and 25 / 20 = 1.25.
    const Dec decimals[] = {
        {1.234f, 2, 1.25f},    // twentieths
        {1.234f, 1, 1.2f},     // tenths
        {1.26f, 1, 1.3f},
        {0.125f, 2, 0.1f},     // 2.5 twentieths: half to even
        {2.5f, 0, 2.0f},
        {3.5f, 0, 4.0f},
        {-2.5f, 0, -2.0f},
        {2.7f, -3, 3.0f},
    };
    for (const Dec& c : decimals)
        EXPECT_FLOAT_EQ(MathCExtended::RoundToDecimal(c.value, c.decimals), c.out) << c.value << " " << c.decimals;
    // A huge count of decimals neither overflows nor loses the value.
    EXPECT_NEAR(MathCExtended::RoundToDecimal(1.5f, INT_MAX), 1.5f, 1e-6f);
    // Scaling 3e38 up would exceed the float range and give infinity, so the value must come back
    // unchanged.
    EXPECT_EQ(MathCExtended::RoundToDecimal(3e38f, 100), 3e38f);

    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    const Vector3 r = MathCExtended::RoundVector3({2.5f, 3.5f, -2.5f});
    EXPECT_EQ(r, (Vector3{2, 4, -2}));
    EXPECT_EQ(MathCExtended::RoundVector3({0.4f, -0.6f, 7.5f}), (Vector3{0, -1, 8}));
}

TEST(MathCExtendedTest, RoundToClosest) {
    const std::vector<float> pair{4, 6}, negative{-4, -6}, many{10, 3, 7, 3.5f};
    // 5 is one away from both 4 and 6, so only the flag decides between them.
    EXPECT_EQ(MathCExtended::RoundToClosest(5, pair, true), 4);
    EXPECT_EQ(MathCExtended::RoundToClosest(5, pair, false), 6);
    EXPECT_EQ(MathCExtended::RoundToClosest(-5, negative, true), -4);
    EXPECT_EQ(MathCExtended::RoundToClosest(-5, negative, false), -4);   // negative values keep the earlier
    // 3.5 is 0.2 away and 3 is 0.3 away, so there is no tie and the flag plays no part.
    EXPECT_EQ(MathCExtended::RoundToClosest(3.3f, many, true), 3.5f);
    EXPECT_EQ(MathCExtended::RoundToClosest(100, many, true), 10);
    // An empty list gives 0, which a caller cannot tell from a listed 0.
    EXPECT_EQ(MathCExtended::RoundToClosest(5, std::vector<float>{}, true), 0);
}

TEST(MathCExtendedTest, VectorConversions) {
    EXPECT_EQ(MathCExtended::Vector3ToVector2({1, 2, 3}), (Vector2{1, 2}));
    EXPECT_EQ(MathCExtended::Vector2ToVector3({1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(MathCExtended::Vector2ToVector3({1, 2}, 9), (Vector3{1, 2, 9}));
}

TEST(MathCExtendedTest, Rotations) {
    // The form with a single angle turns counter-clockwise in the XY plane and returns z as 0,
    // even though point and pivot both have z = 5.
    ExpectVec(MathCExtended::RotatePointAroundPivot(Vector3{1, 0, 5}, Vector3{0, 0, 5}, 90.0f), {0, 1, 0});
    ExpectVec(MathCExtended::RotatePointAroundPivot(Vector3{3, 1, 2}, Vector3{1, 1, 0}, 180.0f), {-1, 1, 0});
    // Euler and quaternion forms rotate about the pivot in three dimensions (left-handed: +x turns to -z
    // about +y).
    ExpectVec(MathCExtended::RotatePointAroundPivot(Vector3{2, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 90, 0}),
              {1, 0, -1});
    ExpectVec(MathCExtended::RotatePointAroundPivot(Vector3{2, 3, 0}, Vector3{1, 3, 0},
                                                    Engine::Math::AngleAxis(90, Vector3{0, 0, 1})),
              {1, 4, 0});
    const Vector2 r = MathCExtended::RotateVector2({1, 0}, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    EXPECT_EQ(MathCExtended::RotateVector2({0.3f, 0.7f}, 0.0f), (Vector2{0.3f, 0.7f}));
}

TEST(MathCExtendedTest, AngleBetweenIsClockwiseFromAToB) {
    struct Case {
        Vector2 a, b;
        float expected;
    };
    // Counter-clockwise quarter turns therefore read as 270. Length plays no part, and a zero
    // vector on either side gives 0 instead of NaN.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 270},
        {{0, 1}, {1, 0}, 90},
        {{1, 0}, {-1, 0}, 180},
        {{2, 0}, {5, 0}, 0},
        {{0, 0}, {1, 0}, 0},
        {{1, 1}, {0, 0}, 0},
        {{1, 0}, {1, -1}, 45},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MathCExtended::AngleBetween(c.a, c.b), c.expected, 1e-3f) << c.a.x << "," << c.a.y;
    // Nearly parallel with a positive cross term: a sliver, never a full 360.
    const float sliver = MathCExtended::AngleBetween({1, 0}, {1, 1e-9f});
    EXPECT_GE(sliver, 0.0f);
    EXPECT_LT(sliver, 360.0f);
}

TEST(MathCExtendedTest, ProjectionStaysOnTheSegment) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    ExpectVec(MathCExtended::ProjectPointOnLine({3, 4, 0}, a, b), {3, 0, 0});
    ExpectVec(MathCExtended::ProjectPointOnLine({-3, 4, 0}, a, b), {0, 0, 0});
    ExpectVec(MathCExtended::ProjectPointOnLine({13, -4, 1}, a, b), {10, 0, 0});
    // A segment of zero length has no direction to project on; its single point is returned
    // without dividing by zero.
    ExpectVec(MathCExtended::ProjectPointOnLine({5, 5, 5}, {1, 2, 3}, {1, 2, 3}), {1, 2, 3});
    EXPECT_NEAR(MathCExtended::DistanceBetweenPointAndLine({3, 4, 0}, a, b), 4.0f, 1e-5f);
    // The nearest point is the end (10, 0, 0), not (13, 0, 0), so the distance is √(3² + 4²) = 5.
    EXPECT_NEAR(MathCExtended::DistanceBetweenPointAndLine({13, 4, 0}, a, b), 5.0f, 1e-5f);
}

TEST(MathCExtendedTest, SumSaturates) {
    EXPECT_EQ(MathCExtended::Sum(std::vector<int>{1, 2, 3, -4}), 2);
    EXPECT_EQ(MathCExtended::Sum(std::vector<int>{}), 0);
    // Signed overflow is undefined behaviour in C++, so the total is held at the limits of int
    // instead of wrapping.
    EXPECT_EQ(MathCExtended::Sum(std::vector<int>{INT_MAX, 1}), INT_MAX);
    EXPECT_EQ(MathCExtended::Sum(std::vector<int>{INT_MIN, -1}), INT_MIN);
}

TEST(MathCExtendedTest, ApproachRemapClampAngleDirections) {
    // The step is given as a positive size; the direction follows from the two values, and the
    // result stops at the target instead of passing it.
    EXPECT_EQ(MathCExtended::Approach(1, 5, 3), 4);
    EXPECT_EQ(MathCExtended::Approach(1, 5, 30), 5);
    EXPECT_EQ(MathCExtended::Approach(5, 1, 3), 2);
    EXPECT_EQ(MathCExtended::Approach(5, 1, 30), 1);
    EXPECT_EQ(MathCExtended::Approach(2, 2, 1), 2);

    EXPECT_FLOAT_EQ(MathCExtended::Remap(5, 0, 10, 100, 200), 150);
    // The input is not limited to its range: 20 lies at twice the input span and maps to twice the
    // output span, 300.
    EXPECT_FLOAT_EQ(MathCExtended::Remap(20, 0, 10, 100, 200), 300);
    EXPECT_FLOAT_EQ(MathCExtended::Remap(1, 3, 3, 100, 200), 200);   // empty input range: no 0/0

    // -400 + 360 = -40, which is inside the limits. An angle within one full turn, such as the 200
    // below, is only clamped.
    EXPECT_FLOAT_EQ(MathCExtended::ClampAngle(-400, -180, 180), -40);
    EXPECT_FLOAT_EQ(MathCExtended::ClampAngle(800, -1000, 1000), 440);   // one wrap only
    EXPECT_FLOAT_EQ(MathCExtended::ClampAngle(200, -90, 90), 90);

    ExpectVec(MathCExtended::DirectionFromAngle(0, 0), {0, 0, 1});
    // The two angles are added, 60 + 30 = 90, and the sum is measured from +z toward +x. The 2D
    // form measures its sum from +x toward +y.
    ExpectVec(MathCExtended::DirectionFromAngle(60, 30), {1, 0, 0});
    ExpectVec(MathCExtended::DirectionFromAngle(180, 0), {0, 0, -1});
    ExpectVec(MathCExtended::DirectionFromAngle2D(0, 0), {1, 0, 0});
    ExpectVec(MathCExtended::DirectionFromAngle2D(45, 45), {0, 1, 0});
}

TEST_F(MathCExtendedRandomTest, RandomVectorsDrawXThenYThenZ) {
    Engine::Random::InitState(77);
    const float x = Engine::Random::Range(-1.0f, 1.0f);
    const float y = Engine::Random::Range(10.0f, 20.0f);
    const float z = Engine::Random::Range(5.0f, 5.5f);
    Engine::Random::InitState(77);
    // Matches only if the helper draws x, y and z one after another. Drawing inside the arguments
    // of a single call would not guarantee that, as C++ leaves the order of evaluating them open.
    EXPECT_EQ(MathCExtended::RandomVector3({-1, 10, 5}, {1, 20, 5.5f}), (Vector3{x, y, z}));
    Engine::Random::InitState(77);
    // The 2D form makes the same first two draws, so the same seed gives the same x and y.
    EXPECT_EQ(MathCExtended::RandomVector2({-1, 10}, {1, 20}), (Vector2{x, y}));

    for (uint64_t seed = 0; seed < 200; ++seed) {
        Engine::Random::InitState(seed);
        const Vector3 v = MathCExtended::RandomVector3({-1, 10, 5}, {1, 20, 5.5f});
        EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= 10 && v.y <= 20 && v.z >= 5 && v.z <= 5.5f) << seed;
    }
}

TEST_F(MathCExtendedRandomTest, RandomPointsLieOnTheirCircleAndSphere) {
    Engine::Random::InitState(5);
    const Vector2 first = MathCExtended::RandomPointOnCircle(3.0f);
    Engine::Random::InitState(5);
    EXPECT_EQ(MathCExtended::RandomPointOnCircle(3.0f), first);   // repeatable under a seed

    int quadrants[4] = {0, 0, 0, 0};
    Vector3 sphereMean{0.0f};
    for (uint64_t seed = 0; seed < 2000; ++seed) {
        Engine::Random::InitState(seed);
        const Vector2 p = MathCExtended::RandomPointOnCircle(3.0f);
        ASSERT_NEAR(glm::length(p), 3.0f, 1e-4f) << seed;
        // Builds an index from the signs: 1 for a negative x plus 2 for a negative y, so (-1, 2)
        // counts in slot 1.
        ++quadrants[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
        const Vector3 s = MathCExtended::RandomPointOnSphere(2.0f);
        ASSERT_NEAR(glm::length(s), 2.0f, 1e-4f) << seed;
        // Adds up the mean as it goes. Points spread evenly over the sphere cancel out, so the
        // mean must end near the centre.
        sphereMean += s / 2000.0f;
    }
    // An even spread puts about 500 of the 2000 points in each quadrant.
    for (int q : quadrants) EXPECT_GT(q, 400);
    EXPECT_LT(glm::length(sphereMean), 0.15f);

    // A generator stuck at zero gives the one degenerate disc point: it becomes zero, not NaN.
    Engine::Random::SetState({{0, 0}});
    EXPECT_EQ(MathCExtended::RandomPointOnCircle(3.0f), (Vector2{0, 0}));
}

TEST_F(MathCExtendedRandomTest, DiceAndChance) {
    std::set<int> faces;
    Engine::Random::InitState(11);
    for (int i = 0; i < 600; ++i) {
        const int roll = MathCExtended::RollADice(6);
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 6);
        faces.insert(roll);
    }
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(MathCExtended::RollADice(1), 1);
    // Zero sides behave like a one-sided die instead of producing an empty range.
    EXPECT_EQ(MathCExtended::RollADice(0), 1);
    // An upper bound of sides + 1 would not fit in an int here.
    const int big = MathCExtended::RollADice(INT_MAX);   // no overflow computing the upper bound
    EXPECT_GE(big, 1);

    // Same draw as a roll in [1, sides + 1).
    Engine::Random::InitState(99);
    // The integer Range leaves out its upper bound, so 21 is needed for rolls of 1 to 20.
    const int reference = Engine::Random::Range(1, 21);
    Engine::Random::InitState(99);
    EXPECT_EQ(MathCExtended::RollADice(20), reference);

    // Chance(p) is a roll in [0, 100) compared with <= p.
    Engine::Random::InitState(3);
    int trueAtZero = 0, trueAtFifty = 0;
    for (int i = 0; i < 20000; ++i) {
        // The lowest roll is 0, so -1 can never succeed; the highest is 99, so 99 always does.
        EXPECT_FALSE(MathCExtended::Chance(-1));
        EXPECT_TRUE(MathCExtended::Chance(99));
        if (MathCExtended::Chance(0)) ++trueAtZero;
        if (MathCExtended::Chance(50)) ++trueAtFifty;
    }
    EXPECT_NEAR(trueAtZero, 200, 60);        // one in a hundred
    // Rolls 0 to 50 all count as success, which is 51 values, so 20000 tries give about 10200 and
    // not 10000.
    EXPECT_NEAR(trueAtFifty, 10200, 400);    // 51 in a hundred
    Engine::Random::SetState({{0, 0}});      // every roll is 0
    EXPECT_TRUE(MathCExtended::Chance(0));
}
