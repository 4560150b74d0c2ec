// A keyframed curve designers shape in content: keys of time and value, smooth between keys (cubic
// Hermite), held at the end values before the first key and after the last. A key may set its tangents;
// otherwise an inner key takes the slope between its neighbours and an end key the slope of its segment,
// so two keys make a straight line. An empty curve reads 0 everywhere.
#pragma once
#include <optional>
#include <vector>

namespace Engine {

struct CurveKey {
    CurveKey() = default;
    CurveKey(float t, float v, std::optional<float> in = {}, std::optional<float> out = {})
        : time(t), value(v), inTangent(in), outTangent(out) {}

    float time = 0.0f;
    float value = 0.0f;
    std::optional<float> inTangent;    // slope arriving at the key; none: automatic
    std::optional<float> outTangent;   // slope leaving the key; none: automatic
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in strictly ascending time (the content loader checks that).
    explicit AnimationCurve(std::vector<CurveKey> keys);

    float Evaluate(float time) const;

    const std::vector<CurveKey>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    float FirstTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float LastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

private:
    float InSlope(size_t i) const;
    float OutSlope(size_t i) const;
    float AutoSlope(size_t i) const;

    std::vector<CurveKey> _keys;
};

}  // namespace Engine
