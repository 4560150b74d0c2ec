// An axis-aligned box in world space: what the broad phase sorts and what a collider reports as its extent.
#pragma once
#include "engine/core/Math.hpp"

namespace Engine {

struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    static Bounds FromCenterExtents(const Vector3& center, const Vector3& extents) {
        return {center - extents, center + extents};
    }

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    Vector3 Extents() const { return (max - min) * 0.5f; }

    // Touching boxes intersect: a body resting on the ground still finds the ground as a candidate.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    void Encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    void Expand(float amount) {
        min -= Vector3(amount);
        max += Vector3(amount);
    }
    Bounds Translated(const Vector3& delta) const { return {min + delta, max + delta}; }
};

}  // namespace Engine
