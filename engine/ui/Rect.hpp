// An axis-aligned rectangle of the interface, in canvas units or screen pixels. Like the screen, it is
// measured from the top-left corner with y growing downwards.
#pragma once
#include <cmath>

#include "engine/core/Math.hpp"

namespace Engine::UI {

struct Rect {
    float x = 0.0f;        // left edge
    float y = 0.0f;        // top edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open, so that a point on the edge shared by two neighbours belongs to one of them only.
    // An empty or non-finite rectangle contains nothing.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    bool IsFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    }

    static Rect FromMinMax(const Vector2& mn, const Vector2& mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
};

}  // namespace Engine::UI
