#include "engine/core/AnimationCurve.hpp"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {}

float AnimationCurve::AutoSlope(size_t i) const {
    const size_t n = _keys.size();
    if (n < 2) return 0.0f;
    const size_t a = i == 0 ? 0 : i - 1;
    const size_t b = i + 1 == n ? n - 1 : i + 1;
    const float dt = _keys[b].time - _keys[a].time;
    return dt > 0.0f ? (_keys[b].value - _keys[a].value) / dt : 0.0f;
}

float AnimationCurve::InSlope(size_t i) const { return _keys[i].inTangent ? *_keys[i].inTangent : AutoSlope(i); }
float AnimationCurve::OutSlope(size_t i) const { return _keys[i].outTangent ? *_keys[i].outTangent : AutoSlope(i); }

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (!(time > _keys.front().time)) return _keys.front().value;   // NaN reads the first value too
    if (time >= _keys.back().time) return _keys.back().value;
    // The segment [i, i + 1] that holds `time`.
    auto after = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const CurveKey& k) { return t < k.time; });
    const size_t i = static_cast<size_t>(after - _keys.begin()) - 1;
    const CurveKey& k0 = _keys[i];
    const CurveKey& k1 = _keys[i + 1];
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // The Hermite form written as a step from the first value, so a flat segment stays exactly flat.
    return k0.value + h01 * (k1.value - k0.value) + h10 * dt * OutSlope(i) + h11 * dt * InSlope(i + 1);
}

}  // namespace Engine
