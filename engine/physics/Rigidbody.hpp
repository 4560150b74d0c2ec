// A physics body: dynamic bodies fall, take forces and impulses and rest on solid colliders; kinematic
// bodies move only where game code puts them. The colliders on the object and its children are its parts.
#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;
class PhysicsWorld;

enum class ForceMode : uint8_t {
    Force,           // mass-scaled, over the step: F / m · dt
    Acceleration,    // over the step, mass ignored: a · dt
    Impulse,         // at once, mass-scaled: J / m
    VelocityChange,  // at once, mass ignored
};

// Axes a body may not move along or turn about (world axes), as bit flags.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // mass, drag, angularDrag, useGravity, isKinematic, constraints
    static void Fields(FieldVisitor& v);
    void OnValidate(LoadContext& ctx);

    // Read at every step; values that make no sense (mass <= 0, negative drag, NaN) are replaced by the
    // nearest sensible one there, with a warning once.
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    const Vector3& Velocity() const { return _velocity; }
    // Non-finite values are refused (logged, the old value kept). Wakes the body.
    void SetVelocity(const Vector3& v);
    // Radians per second about world axes.
    const Vector3& AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const Vector3& w);
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float w);

    Vector3 Position() const;
    Quaternion Rotation() const;

    // Forces gather until the next physics step applies them (the velocity read right after an impulse is
    // still the old one). A kinematic body drops what it gathered. Non-finite input is refused.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Rotational inertia is taken as the mass (one square unit per unit of mass): torque / mass.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: the force itself, plus the torque of its lever arm from the body's
    // position (a push off-centre also spins the body).
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`: full force at the centre, falling off linearly to nothing at
    // `radius` (radius 0 or less: full force at any distance). The direction is taken from a point lowered by
    // `upwardsModifier`, which lifts the push.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Placed there at the next physics step (after integration).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // A sleeping body is not integrated until a force, a velocity or WakeUp wakes it.
    void Sleep();
    void WakeUp() { _sleeping = false; }
    bool IsSleeping() const { return _sleeping; }

    // Changes whenever a body is created, enabled, disabled or destroyed anywhere, so colliders know when
    // the body they found may have changed.
    static uint64_t Version() { return s_version; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline uint64_t s_version = 1;
    friend class PhysicsWorld;
    enum WarningFlag : uint8_t { BadMass = 1, BadDrag = 2 };
    float EffectiveMass() const;
    void WarnOnce(uint8_t flag, const char* what) const;

    PhysicsWorld* _world = nullptr;
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    float _maxAngularVelocity = 7.0f;
    // Gathered until the step: continuous (per second) and instantaneous parts.
    Vector3 _accel{0.0f}, _deltaV{0.0f};
    Vector3 _angularAccel{0.0f}, _deltaW{0.0f};
    Vector3 _movePosition{0.0f};
    Quaternion _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    bool _sleeping = false;
    mutable uint8_t _warned = 0;
    // Push-out gathered during one step's contact pass.
    Vector3 _push{0.0f};
    bool _pushed = false;
    bool _wasSimulated = false;   // dynamic and registered at the last step
};

}  // namespace Engine
