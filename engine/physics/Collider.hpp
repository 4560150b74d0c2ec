// Base of the shapes that take part in physics: trigger volumes, solid ground and obstacles, the parts of a
// body. A collider joins the runtime's physics world while it is enabled and active.
#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/physics/ColliderField.hpp"
#include "engine/physics/Shape.hpp"

namespace Engine {

class FieldVisitor;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component, private TransformWatcher {
public:
    ~Collider() override;
    static void Fields(FieldVisitor& v);   // isTrigger, center

    // A trigger reports overlaps (OnTriggerEnter/Exit) and never pushes bodies.
    ColliderField<bool> isTrigger{this, false};
    // Offset of the shape in the object's own space.
    ColliderField<Vector3> center{this, Vector3(0.0f)};

    int Layer() const;
    // The nearest Rigidbody on this object or an ancestor; nullptr when there is none.
    Rigidbody* AttachedRigidbody() const;
    // The shape where the object stands now (not where the last physics step saw it).
    Shape WorldShape() const;
    Bounds WorldBounds() const { return WorldShape().WorldBounds(); }
    Vector3 ClosestPoint(const Vector3& point) const { return WorldShape().ClosestPoint(point); }
    // Registered with a physics world (enabled, active, and a runtime was running).
    bool InWorld() const { return _world != nullptr; }

    // The numbers besides the transform that a shape is made from (see GetShapeInputs).
    using ShapeInputs = float[8];

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Shape from the object's world position, rotation and lossy scale.
    virtual Shape ComputeShape(const Matrix4& localToWorld, const Quaternion& rotation, const Vector3& scale) const = 0;
    // Everything besides the transform that the shape is made from. The world compares it (and the
    // transform's matrix) with the last step's to skip shapes that did not change: most of a road never moves.
    virtual void GetShapeInputs(ShapeInputs& out) const = 0;
    // Logs a problem found at run time once per collider and kind, naming the object.
    enum WarningFlag : uint8_t { NonFiniteShape = 1, NegativeSize = 2, BadLayer = 4, BadDirection = 8 };
    void WarnOnce(WarningFlag flag, const char* what) const;
    void ClearWarning(WarningFlag flag) const { _warned &= static_cast<uint8_t>(~flag); }

private:
    friend class PhysicsWorld;
    friend void NotifyColliderChanged(Collider& c);
    // The object moved or changed layer: the world re-reads this collider at the next step.
    void OnWatchedChange() override;
    void Watch() { transform().AddWatcher(*this); }
    void Unwatch() { StopWatching(); }
    // Identifies the chain of parents above `t` (their addresses, in order).
    static uint64_t ChainKey(const Transform& t);

    PhysicsWorld* _world = nullptr;
    uint32_t _proxy = 0;     // handle in the world
    uint64_t _proxyId = 0;   // unique per registration, so a re-enabled collider is a new partner in pairs
    mutable uint8_t _warned = 0;

    // AttachedRigidbody cache: valid while no body changed anywhere and the chain of parents is the same.
    mutable Ref<Rigidbody> _body;
    mutable uint64_t _bodyVersion = 0;
    mutable uint64_t _chainKey = 0;
};

}  // namespace Engine
