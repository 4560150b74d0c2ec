/*
 * Static front for the running runtime's physics world: calls look the world up and pass their
 * arguments on, and the Ray overloads unpack the ray first. Without a runtime, queries come back
 * empty and setters do nothing. Casts and overlaps see colliders as last refreshed, plus newly
 * registered ones, so one moved since then is found at its old place until SyncTransforms or the
 * next step.
 */
#include "engine/physics/Physics.hpp"

#include "engine/services/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace Engine {

namespace {
PhysicsWorld* World() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) Log::Error("Physics: no runtime is running; the query finds nothing");
    return w;
}
}  // namespace

// The world normalizes direction, so (0, 0, 2) with maxDistance 10 reaches 10 units, not 20. On
// false, hit keeps its old contents.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers)
             : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}

// With five hits and room for three, the nearest three are written and 3 is returned; entries past
// the returned count are left untouched.
size_t Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results, float maxDistance,
                                   int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->SphereCastNonAlloc(ray.origin, radius, ray.direction, results, maxDistance, layerMask, triggers) : 0;
}

// Ordered by registration, not by distance. A negative radius finds nothing.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

Vector3 Physics::Gravity() {
    // Asks Current() directly, since reading gravity without a runtime has a fallback and logs no
    // error.
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

// Without a runtime the value is dropped, not kept for the next world.
void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

// Applies to both orders of the pair; a layer outside 0..31 is logged and changes nothing.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace Engine
