// A colour gradient designers shape in content: colour keys at times in [0, 1], blended linearly (all four
// channels) between neighbouring keys and held at the end colours outside them. An empty gradient reads
// white everywhere.
#pragma once
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine {

struct GradientKey {
    float time = 0.0f;
    Color color = Color::White();
};

class Gradient {
public:
    Gradient() = default;
    // Keys in strictly ascending time (the content loader checks that).
    explicit Gradient(std::vector<GradientKey> keys);

    // A NaN time reads the first key's colour.
    Color Evaluate(float time) const;

    const std::vector<GradientKey>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<GradientKey> _keys;
};

}  // namespace Engine
