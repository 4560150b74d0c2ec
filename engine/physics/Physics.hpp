// Physics queries of the running runtime's world: what a ray or a moving sphere meets, what lies inside a
// sphere. Layer masks have one bit per layer (0..31).
#pragma once
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/camera/Ray.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace Engine {

class Collider;

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Nearest hit within maxDistance. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider a sphere meets moving along the direction, nearest first; those it overlaps at the
    // start come first with distance 0.
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity, int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest results.size() of them; returns how many were written.
    static size_t SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                     float maxDistance = Infinity, int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static void SyncTransforms();
};

}  // namespace Engine
