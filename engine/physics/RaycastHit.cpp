/*
 * Resolves a hit's collider to the body and transform behind it, giving null when the collider is
 * absent or no longer alive.
 */
#include "engine/physics/RaycastHit.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace Engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider && collider->IsAlive() ? collider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (!collider || !collider->IsAlive()) return nullptr;
    if (Rigidbody* b = collider->AttachedRigidbody()) return &b->transform();
    return &collider->transform();
}

}  // namespace Engine
