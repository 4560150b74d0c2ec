/*
 * Maths helpers that keep no state of their own. The smoothing overloads turn a rate into the
 * share of distance still left, through LerpRate, and blend from the target back toward the value
 * by it. The scalar spring computes a new velocity, smooths it with that same Lerp and then moves
 * the value; the vector springs repeat this per component. The random helpers draw from
 * Engine::Random, so changing the number or order of their draws changes what a seeded run
 * produces afterwards.
 */
#include "framework/helpers/MathCExtended.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/services/Random.hpp"
#include "engine/core/Time.hpp"

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

namespace {

constexpr float SpringPi = 3.1415927f;

// Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
float RoundHalfEven(float v) { return std::nearbyint(v); }  // default rounding mode: half to even

// k for the component-wise lerps: the share of (value - target) that is left.
float Keep(float rate, float deltaTime) { return Engine::Math::Clamp01(MathCExtended::LerpRate(rate, deltaTime)); }

// Works in float because value - target can be negative. The fraction is cut off, not rounded: 10
// toward 20 with k = 0.25 is 17.5 and gives 17. The clamp comes before the cast, since converting
// an out-of-range float to uint8_t is undefined.
uint8_t LerpByte(uint8_t value, uint8_t target, float k) {
    const float v = static_cast<float>(target) + (static_cast<float>(value) - static_cast<float>(target)) * k;
    return static_cast<uint8_t>(Engine::Math::Clamp(std::trunc(v), 0.0f, 255.0f));
}

}  // namespace

float MathCExtended::LerpRate(float rate, float deltaTime) {
    // Needed for rate 1: log2(0) is minus infinity, and multiplying that by 0 would give NaN.
    if (deltaTime == 0.0f) return 1.0f;
    const float c = Engine::Math::Clamp01(rate);
    // Equals (1 - c) to the power of 60 · deltaTime, so two short steps leave as much as one long
    // one. Rate 0.1 over 1/30 s leaves 0.9² = 0.81. Rate 1 gives exp2 of minus infinity, which is
    // 0, so the value lands on the target at once.
    return std::exp2(std::log2(1.0f - c) * 60.0f * deltaTime);
}

float MathCExtended::Lerp(float value, float target, float rate, float deltaTime) {
    // Returns the exact input; target + (value - target) could differ from it by a rounding error.
    if (deltaTime == 0.0f) return value;
    return target + (value - target) * Keep(rate, deltaTime);
}

Vector2 MathCExtended::Lerp(const Vector2& value, const Vector2& target, float rate, float deltaTime) {
    if (deltaTime == 0.0f) return value;
    return target + (value - target) * Keep(rate, deltaTime);
}

Vector3 MathCExtended::Lerp(const Vector3& value, const Vector3& target, float rate, float deltaTime) {
    if (deltaTime == 0.0f) return value;
    return target + (value - target) * Keep(rate, deltaTime);
}

Vector4 MathCExtended::Lerp(const Vector4& value, const Vector4& target, float rate, float deltaTime) {
    if (deltaTime == 0.0f) return value;
    return target + (value - target) * Keep(rate, deltaTime);
}

Engine::Color MathCExtended::Lerp(const Engine::Color& value, const Engine::Color& target, float rate,
                                  float deltaTime) {
    if (deltaTime == 0.0f) return value;
    const float k = Keep(rate, deltaTime);
    return {target.r + (value.r - target.r) * k, target.g + (value.g - target.g) * k,
            target.b + (value.b - target.b) * k, target.a + (value.a - target.a) * k};
}

Quaternion MathCExtended::Lerp(const Quaternion& value, const Quaternion& target, float rate, float deltaTime) {
    if (deltaTime == 0.0f) return value;
    // The target comes first because LerpRate is the share left: 1 must give value and 0 must give
    // target.
    return Engine::Math::Lerp(target, value, LerpRate(rate, deltaTime));
}

MathCExtended::Color32 MathCExtended::Lerp(const Color32& value, const Color32& target, float rate,
                                           float deltaTime) {
    if (deltaTime == 0.0f) return value;
    const float k = Keep(rate, deltaTime);
    return {LerpByte(value.r, target.r, k), LerpByte(value.g, target.g, k), LerpByte(value.b, target.b, k),
            LerpByte(value.a, target.a, k)};
}

float MathCExtended::SpringVelocity(float currentValue, float targetValue, float velocity, float damping,
                                    float frequency, float /*speed*/, float deltaTime) {
    // Turns cycles per time unit into radians. The pull toward the target grows with omega², the
    // braking with omega · damping, and a damping of 1 is critical. With frequency 1, damping 0,
    // no velocity, a distance of 1 and deltaTime 0.01, the new velocity is about 0.39.
    const float omega = 2.0f * SpringPi * frequency;
    return velocity + omega * omega * deltaTime * (targetValue - currentValue) -
           2.0f * omega * deltaTime * damping * velocity;
}

void MathCExtended::Spring(float& currentValue, float targetValue, float& velocity, float damping, float frequency,
                           float speed, float deltaTime) {
    const float stepped = SpringVelocity(currentValue, targetValue, velocity, damping, frequency, speed, deltaTime);
    // The blend runs on the engine's frame time, not on the deltaTime passed in, so a caller with
    // its own step size gets both. Speed 0 keeps the old velocity, and speed 1 takes the stepped
    // one whole once frame time is above 0.
    velocity = Lerp(velocity, stepped, speed, Engine::Time::DeltaTime());
    // Uses the velocity just updated, not the old one; swapping these two steps would make the
    // spring gain energy and become less stable.
    currentValue += velocity * deltaTime;
}

namespace {
// Each component is a separate scalar spring with its own velocity, so the axes do not influence
// each other.
template <class V>
void SpringEach(V& current, const V& target, V& velocity, float damping, float frequency, float speed, float dt) {
    for (int i = 0; i < V::length(); ++i)
        MathCExtended::Spring(current[i], target[i], velocity[i], damping, frequency, speed, dt);
}
}  // namespace

void MathCExtended::Spring(Vector2& currentValue, const Vector2& targetValue, Vector2& velocity, float damping,
                           float frequency, float speed, float deltaTime) {
    SpringEach(currentValue, targetValue, velocity, damping, frequency, speed, deltaTime);
}

void MathCExtended::Spring(Vector3& currentValue, const Vector3& targetValue, Vector3& velocity, float damping,
                           float frequency, float speed, float deltaTime) {
    SpringEach(currentValue, targetValue, velocity, damping, frequency, speed, deltaTime);
}

void MathCExtended::Spring(Vector4& currentValue, const Vector4& targetValue, Vector4& velocity, float damping,
                           float frequency, float speed, float deltaTime) {
    SpringEach(currentValue, targetValue, velocity, damping, frequency, speed, deltaTime);
}

float MathCExtended::Clamp(float value, float min, float max, bool clampMin, bool clampMax) {
    // The minimum is applied first, so with both flags set and min above max, max wins: value 5,
    // min 10, max 3 gives 10, then 3.
    if (clampMin && value < min) value = min;
    if (clampMax && value > max) value = max;
    return value;
}

// fmod keeps the sign of a, which makes the cut go toward zero: 1.9 gives 1.5 and -1.9 gives -1.5.
float MathCExtended::RoundToNearestHalf(float a) { return a - std::fmod(a, 0.5f); }

float MathCExtended::RoundToDecimal(float value, int numberOfDecimals) {
    if (numberOfDecimals <= 0) return RoundHalfEven(value);
    // Ten times the count, as the game has always rounded; widened so a large count cannot overflow.
    const float m = static_cast<float>(10.0 * numberOfDecimals);
    // For 1.26, a count of 1 gives 12.6, then 13, then 1.3; a count of 2 gives 25.2, then 25, then
    // 1.25.
    const float scaled = value * m;
    if (!std::isfinite(scaled)) return value;   // too large to carry any fraction at that step
    return RoundHalfEven(scaled) / m;
}

float MathCExtended::RoundToClosest(float value, std::span<const float> possibleValues, bool pickSmallestDistance) {
    if (possibleValues.empty()) return 0.0f;
    float best = possibleValues.front();
    for (float candidate : possibleValues) {
        const float distance = std::fabs(candidate - value);
        const float bestDistance = std::fabs(best - value);
        if (distance < bestDistance) {
            best = candidate;
        } else if (distance == bestDistance && value >= 0.0f) {
            // For 2.5 among 2 and 3 the flag decides between them. For a negative value the
            // candidate listed first stays: -2.5 among -2 and -3 gives -2.
            if (pickSmallestDistance ? candidate < best : candidate > best) best = candidate;
        }
    }
    return best;
}

Vector3 MathCExtended::RoundVector3(const Vector3& vector) {
    return {RoundHalfEven(vector.x), RoundHalfEven(vector.y), RoundHalfEven(vector.z)};
}

Vector2 MathCExtended::Vector3ToVector2(const Vector3& target) { return {target.x, target.y}; }
Vector3 MathCExtended::Vector2ToVector3(const Vector2& target) { return {target.x, target.y, 0.0f}; }
Vector3 MathCExtended::Vector2ToVector3(const Vector2& target, float newZValue) {
    return {target.x, target.y, newZValue};
}

Vector2 MathCExtended::RandomVector2(const Vector2& minimum, const Vector2& maximum) {
    const float x = Engine::Random::Range(minimum.x, maximum.x);
    const float y = Engine::Random::Range(minimum.y, maximum.y);
    return {x, y};
}

Vector3 MathCExtended::RandomVector3(const Vector3& minimum, const Vector3& maximum) {
    const float x = Engine::Random::Range(minimum.x, maximum.x);
    const float y = Engine::Random::Range(minimum.y, maximum.y);
    const float z = Engine::Random::Range(minimum.z, maximum.z);
    return {x, y, z};
}

Vector2 MathCExtended::RandomPointOnCircle(float circleRadius) {
    // A point of the unit disc, drawn by angle then by area-uniform radius.
    const float angle = Engine::Random::Value() * 2.0f * Engine::Math::Pi;
    // The point is pushed out to the rim below, so this radius barely affects the result, but the
    // draw still advances the random sequence.
    const float radius = std::sqrt(Engine::Random::Value());
    Vector2 p{radius * std::cos(angle), radius * std::sin(angle)};
    const float length = glm::length(p);
    // A point this close to the centre has no reliable direction, so the result is the zero vector
    // rather than a division by almost nothing.
    p = length > 1e-5f ? p / length : Vector2{0.0f};
    return p * circleRadius;
}

Vector3 MathCExtended::RandomPointOnSphere(float sphereRadius) {
    // Uniform on the unit sphere: height uniform in [-1, 1], longitude uniform.
    const float z = Engine::Random::Range(-1.0f, 1.0f);
    const float angle = Engine::Random::Value() * 2.0f * Engine::Math::Pi;
    // Bands of equal height on a sphere have equal area, which is why a uniform z spreads the
    // points evenly. The ring is the circle's radius at that height: z = 0.6 gives 0.8. fmax keeps
    // a rounding error from putting a negative number under the root.
    const float ring = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return Vector3{ring * std::cos(angle), ring * std::sin(angle), z} * sphereRadius;
}

Vector3 MathCExtended::RotatePointAroundPivot(const Vector3& point, const Vector3& pivot, float angle) {
    const float radians = angle * Engine::Math::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector3 d = point - pivot;
    // Standard rotation of the offset from the pivot: (1, 0) about the origin by 90 degrees
    // becomes (0, 1).
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c, 0.0f};
}

Vector3 MathCExtended::RotatePointAroundPivot(const Vector3& point, const Vector3& pivot, const Vector3& angle) {
    return pivot + Engine::Math::Euler(angle) * (point - pivot);
}

Vector3 MathCExtended::RotatePointAroundPivot(const Vector3& point, const Vector3& pivot,
                                              const Quaternion& quaternion) {
    return pivot + quaternion * (point - pivot);
}

Vector2 MathCExtended::RotateVector2(const Vector2& vector, float angle) {
    if (angle == 0.0f) return vector;
    const float radians = angle * Engine::Math::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}

float MathCExtended::AngleBetween(const Vector2& vectorA, const Vector2& vectorB) {
    const float lengths = std::sqrt(glm::dot(vectorA, vectorA) * glm::dot(vectorB, vectorB));
    // Written as a negated comparison so that a NaN length also returns 0.
    if (!(lengths >= 1e-15f)) return 0.0f;
    // Rounding can push the ratio of parallel vectors slightly past 1, where acos would return
    // NaN.
    const float cosine = Engine::Math::Clamp(glm::dot(vectorA, vectorB) / lengths, -1.0f, 1.0f);
    float angle = std::acos(cosine) * Engine::Math::Rad2Deg;
    // acos covers only 0 to 180 degrees, so the sign of the cross product picks the side. From (1,
    // 0) to (0, 1) it is positive and 90 becomes 270; to (0, -1) it is negative and 90 stays.
    if (vectorA.x * vectorB.y - vectorA.y * vectorB.x > 0.0f) angle = 360.0f - angle;
    return angle >= 360.0f ? 0.0f : angle;   // a sliver of a turn rounds to a whole one
}

Vector3 MathCExtended::ProjectPointOnLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd) {
    Vector3 d = lineEnd - lineStart;
    const float length = glm::length(d);
    // A segment of almost no length is not normalised, which avoids dividing by zero; the clamp
    // below then keeps the result at lineStart or next to it.
    if (length > 1e-6f) d /= length;
    // Distance along the segment, held between its ends. On a segment from (0, 0, 0) to (10, 0,
    // 0), the point (3, 4, 0) gives 3, while (13, 4, 0) gives 13 and is cut to 10.
    const float s = Engine::Math::Clamp(glm::dot(point - lineStart, d), 0.0f, length);
    return lineStart + d * s;
}

float MathCExtended::DistanceBetweenPointAndLine(const Vector3& point, const Vector3& lineStart,
                                                 const Vector3& lineEnd) {
    return glm::length(ProjectPointOnLine(point, lineStart, lineEnd) - point);
}

int MathCExtended::Sum(std::span<const int> thingsToAdd) {
    int64_t total = 0;
    for (int v : thingsToAdd) {
        // The total is clamped after each element, so the 64-bit sum cannot overflow however long
        // the list is. It also makes order matter: the int maximum, 1, -1 ends one below the
        // maximum.
        total += v;
        if (total > std::numeric_limits<int>::max()) total = std::numeric_limits<int>::max();
        if (total < std::numeric_limits<int>::min()) total = std::numeric_limits<int>::min();
    }
    return static_cast<int>(total);
}

int MathCExtended::RollADice(int numberOfSides) {
    // Same draw as a roll in [1, sides + 1), without computing sides + 1.
    return Engine::Random::Range(0, numberOfSides) + 1;
}

// 99 or more always succeeds, and a negative percent never does.
bool MathCExtended::Chance(int percent) { return Engine::Random::Range(0, 100) <= percent; }

float MathCExtended::Approach(float from, float to, float amount) {
    // For a non-negative amount, fmin and fmax stop the step at the target: 8 toward 10 by 5 gives
    // 10, and 8 toward 3 by 2 gives 6.
    if (from < to) return std::fmin(from + amount, to);
    return std::fmax(from - amount, to);
}

float MathCExtended::Remap(float x, float A, float B, float C, float D) {
    if (A == B) return D;
    // Not clamped, so x outside A..B lands outside C..D: 15 from 0..10 to 0..100 gives 150.
    return (x - A) / (B - A) * (D - C) + C;
}

float MathCExtended::ClampAngle(float angle, float minimumAngle, float maximumAngle) {
    // Angles within one turn are not wrapped, so with limits -45 and 45 an angle of 350 clamps to
    // 45 and is not treated as -10.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Engine::Math::Clamp(angle, minimumAngle, maximumAngle);
}

Vector3 MathCExtended::DirectionFromAngle(float angle, float additionalAngle) {
    const float theta = (angle + additionalAngle) * Engine::Math::Deg2Rad;
    return {std::sin(theta), 0.0f, std::cos(theta)};
}

Vector3 MathCExtended::DirectionFromAngle2D(float angle, float additionalAngle) {
    const float theta = (angle + additionalAngle) * Engine::Math::Deg2Rad;
    // Here 0 degrees points along +x and 90 along +y, unlike the ground-plane version, which puts
    // the sine on x.
    return {std::cos(theta), std::sin(theta), 0.0f};
}
