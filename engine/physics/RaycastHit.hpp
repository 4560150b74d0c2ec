// What a physics query reports about one collider it met, and whether queries see triggers.
#pragma once
#include <cstdint>

#include "engine/core/Math.hpp"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query meets trigger colliders: the world's setting (UseGlobal), never, or always.
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};   // surface normal at the point; against the cast for a sphere that started inside
    float distance = 0.0f;  // along the cast; 0 for a sphere cast that started overlapping
    Collider* collider = nullptr;   // valid for the rest of the frame; keep a Ref to hold on longer

    Rigidbody* rigidbody() const;   // the collider's attached body
    Transform* transform() const;   // the body's transform, else the collider's
};

}  // namespace Engine
