// General maths toolbox: frame-rate-independent smoothing and springs, rounding, random points, rotations
// about a pivot, angles and projections.
// RoundToDecimal(v, n) rounds to steps of 1/(10·n) — tenths for 1, twentieths for 2 — not to n decimals.
// Chance(p) is true when a roll in 0..99 is <= p: p + 1 chances in 100, so Chance(0) is 1 in 100.
#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Math.hpp"

class MathCExtended {
public:
    // A colour of four 8-bit channels.
    struct Color32 {
        uint8_t r = 0, g = 0, b = 0, a = 255;
        friend constexpr bool operator==(const Color32&, const Color32&) = default;
    };

    // Fraction of the remaining distance left after deltaTime when `rate` is the fraction covered per 1/60 s.
    // No time leaves everything (1), whatever the rate.
    static float LerpRate(float rate, float deltaTime);

    // Moves value toward target by LerpRate; deltaTime = 0 returns value unchanged.
    static float Lerp(float value, float target, float rate, float deltaTime);
    static Engine::Vector2 Lerp(const Engine::Vector2& value, const Engine::Vector2& target, float rate,
                                float deltaTime);
    static Engine::Vector3 Lerp(const Engine::Vector3& value, const Engine::Vector3& target, float rate,
                                float deltaTime);
    static Engine::Vector4 Lerp(const Engine::Vector4& value, const Engine::Vector4& target, float rate,
                                float deltaTime);
    static Engine::Color Lerp(const Engine::Color& value, const Engine::Color& target, float rate,
                              float deltaTime);
    static Engine::Quaternion Lerp(const Engine::Quaternion& value, const Engine::Quaternion& target, float rate,
                                   float deltaTime);
    static Color32 Lerp(const Color32& value, const Color32& target, float rate, float deltaTime);

    // Velocity after one step of a damped spring; `speed` is not used.
    static float SpringVelocity(float currentValue, float targetValue, float velocity, float damping,
                                float frequency, float speed, float deltaTime);
    // One semi-implicit spring step. The velocity is smoothed with `speed` over the engine's frame time of the
    // current frame (kept as it was when that is 0); the value advances by velocity · deltaTime.
    static void Spring(float& currentValue, float targetValue, float& velocity, float damping, float frequency,
                       float speed, float deltaTime);
    static void Spring(Engine::Vector2& currentValue, const Engine::Vector2& targetValue, Engine::Vector2& velocity,
                       float damping, float frequency, float speed, float deltaTime);
    static void Spring(Engine::Vector3& currentValue, const Engine::Vector3& targetValue, Engine::Vector3& velocity,
                       float damping, float frequency, float speed, float deltaTime);
    static void Spring(Engine::Vector4& currentValue, const Engine::Vector4& targetValue, Engine::Vector4& velocity,
                       float damping, float frequency, float speed, float deltaTime);

    static float Clamp(float value, float min, float max, bool clampMin, bool clampMax);
    // Truncates toward zero to a multiple of 0.5.
    static float RoundToNearestHalf(float a);
    static float RoundToDecimal(float value, int numberOfDecimals);
    // Nearest candidate; ties go to the smaller (or larger) candidate only for value >= 0. Empty gives 0.
    static float RoundToClosest(float value, std::span<const float> possibleValues, bool pickSmallestDistance);
    static Engine::Vector3 RoundVector3(const Engine::Vector3& vector);   // half to even

    static Engine::Vector2 Vector3ToVector2(const Engine::Vector3& target);
    static Engine::Vector3 Vector2ToVector3(const Engine::Vector2& target);
    static Engine::Vector3 Vector2ToVector3(const Engine::Vector2& target, float newZValue);

    static Engine::Vector2 RandomVector2(const Engine::Vector2& minimum, const Engine::Vector2& maximum);
    static Engine::Vector3 RandomVector3(const Engine::Vector3& minimum, const Engine::Vector3& maximum);
    // A random point on the circle (x-y plane) or sphere of the given radius.
    static Engine::Vector2 RandomPointOnCircle(float circleRadius);
    static Engine::Vector3 RandomPointOnSphere(float sphereRadius);

    // Counter-clockwise in the x-y plane by angle degrees; the result's z is always 0.
    static Engine::Vector3 RotatePointAroundPivot(const Engine::Vector3& point, const Engine::Vector3& pivot,
                                                  float angle);
    static Engine::Vector3 RotatePointAroundPivot(const Engine::Vector3& point, const Engine::Vector3& pivot,
                                                  const Engine::Vector3& angle);
    static Engine::Vector3 RotatePointAroundPivot(const Engine::Vector3& point, const Engine::Vector3& pivot,
                                                  const Engine::Quaternion& quaternion);
    static Engine::Vector2 RotateVector2(const Engine::Vector2& vector, float angle);
    // Clockwise angle in degrees from A to B, in [0, 360); 0 for a zero vector.
    static float AngleBetween(const Engine::Vector2& vectorA, const Engine::Vector2& vectorB);
    // Closest point of the segment; never leaves it.
    static Engine::Vector3 ProjectPointOnLine(const Engine::Vector3& point, const Engine::Vector3& lineStart,
                                              const Engine::Vector3& lineEnd);
    static float DistanceBetweenPointAndLine(const Engine::Vector3& point, const Engine::Vector3& lineStart,
                                             const Engine::Vector3& lineEnd);

    // Saturates at the int range instead of overflowing.
    static int Sum(std::span<const int> thingsToAdd);
    static int RollADice(int numberOfSides);   // 1 ... numberOfSides
    static bool Chance(int percent);
    static float Approach(float from, float to, float amount);
    static float Remap(float x, float A, float B, float C, float D);   // A == B gives D
    // A single wrap step (one turn added below -360, or one taken off above 360), then the clamp.
    static float ClampAngle(float angle, float minimumAngle, float maximumAngle);
    // A heading in the ground plane: 0 degrees along +z, 90 along +x.
    static Engine::Vector3 DirectionFromAngle(float angle, float additionalAngle);
    static Engine::Vector3 DirectionFromAngle2D(float angle, float additionalAngle);
};
