// The runtime's physics: keeps the enabled colliders and bodies, and in every fixed step integrates the
// bodies, pushes dynamic ones out of solid colliders, and reports trigger enter and exit. Also answers the
// ray, sphere-cast and overlap queries. One per Runtime: rt.Service<PhysicsWorld>().
//
// Contacts. A dynamic body's solid colliders are pushed out of solid colliders that cannot move (no body,
// or a kinematic one) along the shortest way, and the body loses the velocity that points into them. There
// is no friction, no bounce, and dynamic bodies pass through each other: no stacking solver.
//
// Trigger rules. A pair of colliders is watched when at least one is a trigger, at least one has a body,
// they do not belong to the same body, and their layers collide. Enter and exit come from comparing this
// step's overlapping pairs with the last step's, and from the way each collider moved since the last step
// (however it was moved: its body, a parent, or game code putting it somewhere): a collider that slid
// through a trigger within one step, however fast, is reported as an enter and then an exit. Moves are
// taken as straight slides without turning. The step's enters and exits come in the order the colliders
// met: by when in the step they happened; at the same moment, exits of pairs that overlapped before the
// step first, then enters, then exits of pairs met within the step; then in registration order. Each side hears
// the other collider: every active, enabled component on the collider's own object and, when its body sits
// on an ancestor, every such component on the body's object too. A collider disabled (or deactivated)
// while in a pair gives that pair one exit at the next step; a collider destroyed gives none (it and its
// object are gone to triggers from the Destroy call on). A re-enabled collider is a new partner: enter
// again. A callback may destroy, disable or add colliders: a collider that is dead, or disabled before its
// enter was delivered, hears and causes nothing more in that step.
//
// Cost follows what moves. A collider that neither moved nor changed (size, trigger flag, layer, body)
// since the last step is not looked at in a step: it stands in a tree of still colliders that changes
// only when one of them does, and only what moved or changed is paired, with each other and against that
// tree. A change is seen as it happens (the transform and the collider's fields tell the world), never by
// re-reading everything.
//
// Queries see colliders where the last step (or SyncTransforms) left them; colliders enabled since are
// seen where they are now.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace Engine {

class Runtime;
class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& rt);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running runtime (made on first use); nullptr when no runtime runs.
    static PhysicsWorld* Current();

    Vector3 Gravity() const;
    void SetGravity(const Vector3& g);   // non-finite values are refused
    // Layers are 0..31; pairs of ignored layers neither trigger nor push.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    // Continuous (the default): each collider's way since the last step is swept, so nothing is passed
    // unseen. Off: only where colliders stand at each step counts, as in engines that sample positions;
    // a move is a jump.
    bool Continuous() const;
    void SetContinuous(bool on);

    // Brute force re-reads every collider and tests every pair in every step: for comparison and tests,
    // never for the game.
    enum class BroadPhaseMode : uint8_t { SortAndSweep, BruteForce };
    void SetBroadPhaseMode(BroadPhaseMode mode);
    BroadPhaseMode GetBroadPhaseMode() const;

    // One fixed step (the runtime runs it in its Physics phase with the fixed delta time).
    void Step(float dt);
    // Re-reads every collider's place now, so queries see objects moved since the last step.
    void SyncTransforms();

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers);
    // Nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    // The nearest results.size() hits, nearest first; returns how many were written.
    size_t SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                              std::span<RaycastHit> results, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers);
    // In registration order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    struct Stats {
        size_t colliders = 0;
        size_t bodies = 0;
        size_t candidatePairs = 0;   // from the broad phase: pairs with a side that moved or changed
        size_t triggerPairs = 0;     // overlapping after the narrow phase
        size_t contacts = 0;         // push-outs applied
        size_t enters = 0;
        size_t exits = 0;
    };
    const Stats& LastStep() const;

private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    // The collider's object moved, or it or its layer changed: re-read it at the next step.
    void Changed(Collider& c);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
