// What a renderer's surface looks like: a colour, named float properties that effects animate (a shader's
// "_time", say) and the tiling of its base pattern. The window renderer has no bitmap textures: tiling
// subdivides a face into a checker of cells, which also keeps depth sorting fine-grained on long surfaces.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace Engine {

struct Material {
    Color color = Color::White();
    // Named float properties in the order they were first set; names are unique.
    std::vector<std::pair<std::string, float>> floats;
    Vector2 tiling{1.0f, 1.0f};   // checker cells across and along a face; (1, 1) is a plain surface
    Vector2 offset{0.0f, 0.0f};   // shifts the checker by whole cells (the odd cells swap shades)

    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace Engine
