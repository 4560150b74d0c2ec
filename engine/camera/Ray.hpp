// A half-line in world space: where a screen tap points into the scene.
#pragma once
#include "engine/core/Math.hpp"

namespace Engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};   // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
