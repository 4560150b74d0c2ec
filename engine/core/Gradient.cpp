/*
 * Finds the two keys around a time and blends their colours, with the ends handled first.
 */
#include "engine/core/Gradient.hpp"

#include <algorithm>

namespace Engine {

Gradient::Gradient(std::vector<GradientKey> keys) : _keys(std::move(keys)) {}

Color Gradient::Evaluate(float time) const {
    if (_keys.empty()) return Color::White();
    if (!(time > _keys.front().time)) return _keys.front().color;
    if (time >= _keys.back().time) return _keys.back().color;
    // The time now lies strictly between the first and last keys, so the key found has a neighbour
    // before it.
    auto after = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const GradientKey& k) { return t < k.time; });
    const GradientKey& k1 = *after;
    const GradientKey& k0 = *(after - 1);
    return Math::Lerp(k0.color, k1.color, (time - k0.time) / (k1.time - k0.time));
}

}  // namespace Engine
