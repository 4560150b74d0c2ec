/*
 * Implements the scalar, vector, colour and rotation helpers as functions without shared state.
 * Larger ones build on smaller ones: the plain Lerps limit t through Clamp01, and DeltaAngle wraps
 * through Repeat. Much of the code guards degenerate input, such as zero lengths, parallel
 * directions and rounding just past a limit, that would otherwise give NaN.
 */
#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

// NaN fails both comparisons and comes back unchanged.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: from 10 to 0, the value 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot: from 9 towards 10 by 3 gives 10, not 12.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. Rounding
    // can make a tiny negative t return length itself.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    // Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude. The small floor is needed because the
    // comparison is strict: without it, 0 and 0 would not count as equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test prevents a division by zero when maxDistance is negative and the points
    // coincide.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Rad2Deg;
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    // The axis may have any length except zero, which cannot be normalised.
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

Quaternion Euler(float x, float y, float z) {
    // Applied Z first, then X, then Y: q = qY * qX * qZ, multiplied out (animators call this for every
    // animated rotation of every frame, so it avoids three axis normalisations and two products).
    const float hx = x * Deg2Rad * 0.5f, hy = y * Deg2Rad * 0.5f, hz = z * Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    return Quaternion(cx * cy * cz + sx * sy * sz,    // w
                      sx * cy * cz + cx * sy * sz,    // x
                      cx * sy * cz - sx * cy * sz,    // y
                      cx * cy * sz - sx * sy * cz);   // z
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative remainder such as -1e-6 rounds to exactly 360 when 360 is added, so it is
    // brought back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 EulerAngles(const Quaternion& qin) {
    // Decompose the rotation matrix R = Ry * Rx * Rz.
    Quaternion q = glm::normalize(qin);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sinX = -m[2][1];            // row 1, col 2
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near a pitch of 90 degrees up or down, the atan2 arguments below all shrink towards zero and
    // no longer fix yaw and roll separately.
    if (std::fabs(sinX) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold Z into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another reference axis is
    // used: world up, or right if forward itself is nearly vertical.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::fabs(f.y) < 0.9f ? Up : Right, f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative blends along the
    // shorter way.
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q read as the same rotation, so the result stays within 0 to
    // 180 degrees.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // acos is very steep near 1 and would magnify rounding noise, so angles below about 0.16
    // degrees read as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

int ToIntChecked(double value, int fallback) {
    if (std::isnan(value)) return fallback;
    // Limits are tested before the cast, because casting an out-of-range double to int is
    // undefined. Values in range are cut towards zero: -2.7 gives -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int RoundToIntChecked(double value, int fallback) {
    if (std::isnan(value)) return fallback;
    // 2.5 becomes 2 and 3.5 becomes 4.
    return ToIntChecked(std::nearbyint(value), fallback);  // default rounding mode: half to even
}

}  // namespace Engine::Math
