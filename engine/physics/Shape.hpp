// A collider's shape placed in the world (sphere, capsule or oriented box) and the geometry the physics
// world asks of it: bounds, overlap and push-out between two shapes, ray and sphere casts, closest points.
#pragma once
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/physics/Bounds.hpp"

namespace Engine {

struct Shape {
    enum class Kind : uint8_t { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    Vector3 center{0.0f};
    float radius = 0.0f;                 // sphere and capsule
    float halfLength = 0.0f;             // capsule: half its core segment (the caps excluded)
    Vector3 axis{0.0f, 1.0f, 0.0f};      // capsule: unit direction of the core segment
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};   // box: unit axes in world space
    Vector3 halfExtents{0.0f};           // box

    static Shape Sphere(const Vector3& center, float radius);
    static Shape Capsule(const Vector3& center, const Vector3& axis, float halfLength, float radius);
    static Shape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);

    // False when any number is NaN or infinite: such a shape takes part in nothing.
    bool IsFinite() const;
    Bounds WorldBounds() const;
    Shape Translated(const Vector3& delta) const;

    bool Contains(const Vector3& point) const;
    // The point itself when it lies inside.
    Vector3 ClosestPoint(const Vector3& point) const;

    // Touching counts as overlapping.
    static bool Overlap(const Shape& a, const Shape& b);
    // When a and b overlap: the shortest move of `a` that separates them, as a unit normal pointing from b
    // towards a and a depth (0 when they only touch).
    static bool Penetration(const Shape& a, const Shape& b, Vector3& normal, float& depth);
    // `a` slides by `delta` in a straight line (without turning) past a still `b`: the first and the last
    // fraction of the slide, within [0, 1], at which they touch. False when they never touch on the way.
    // What a body passes through between two physics steps is found this way.
    static bool Sweep(const Shape& a, const Vector3& delta, const Shape& b, float& enter, float& exit);

    // First hit of a ray with unit `direction` within maxDistance. A ray that starts inside the shape does
    // not hit it (so a cast from inside the runner's own collider reports what lies beyond).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    // First contact of a sphere of `castRadius` moved along unit `direction`; distance 0 when it already
    // overlaps at the start.
    bool SphereCast(const Vector3& origin, float castRadius, const Vector3& direction, float maxDistance,
                    float& distance) const;
};

}  // namespace Engine
