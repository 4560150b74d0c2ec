/*
 * Covers a body's content loading, its registration with the physics world and the input it
 * gathers between steps. Setters and force methods check their arguments, then write private
 * fields: velocities directly, forces into running sums, moves into a target plus a flag. The
 * transform is read here but not written. Enabling registers the body with the current runtime's
 * world; disabling and destruction unregister it through _world when that is set. The version
 * counter is shared by all bodies.
 */
#include "engine/physics/Rigidbody.hpp"

#include <cmath>
#include <string>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"

ORVANE_ENUM_NAMES(Engine::RigidbodyConstraints, {Engine::RigidbodyConstraints::None, "None"},
                  {Engine::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {Engine::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {Engine::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {Engine::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {Engine::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {Engine::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {Engine::RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {Engine::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {Engine::RigidbodyConstraints::FreezeAll, "FreezeAll"})

// Constraints in content: one name ("FreezeRotation"), a list of names (["FreezePositionX",
// "FreezeRotationY"]) or the bit mask as a number.
template <>
struct Engine::FieldCodec<Engine::RigidbodyConstraints> {
    static std::string TypeName() { return "rigidbody constraints"; }
    // Flags are ORed in, so duplicates and overlaps do no harm: FreezePosition (14) with
    // FreezePositionX (2) stays 14. A bad entry reports an error and leaves the bits as they were.
    static void ReadOne(uint32_t& bits, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("expected a constraint name, got " + Detail::Describe(j));
            return;
        }
        if (auto e = EnumFromString<RigidbodyConstraints>(j.get<std::string>()))
            bits |= static_cast<uint32_t>(*e);
        else
            ctx.Error("unknown constraint '" + j.get<std::string>() + "'");
    }
    // A bad mask returns early and leaves v untouched, while a bad name in a list only drops out:
    // the valid ones are still stored beside the error. An empty list gives None.
    static void Read(RigidbodyConstraints& v, const nlohmann::json& j, LoadContext& ctx) {
        uint32_t bits = 0;
        if (j.is_number_integer()) {
            int64_t n = j.get<int64_t>();
            // 126 is the sum of the six flags, so 80 (16 + 64) passes while 1 and 128 are refused.
            // Testing in 64 bits catches high bits before the cast to 32 would cut them off.
            if (n < 0 || (n & ~int64_t{126}) != 0) {
                ctx.Error("constraint mask " + j.dump() + " has bits other than the freeze flags (2..64)");
                return;
            }
            bits = static_cast<uint32_t>(n);
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) {
                auto s = ctx.Enter(i);
                ReadOne(bits, j[i], ctx);
            }
        } else {
            ReadOne(bits, j, ctx);
        }
        v = static_cast<RigidbodyConstraints>(bits);
    }
};

namespace Engine {

ORVANE_REGISTER_COMPONENT(Rigidbody)

Rigidbody::Rigidbody() { ++s_version; }

Rigidbody::~Rigidbody() {
    ++s_version;
    if (_world) _world->Unregister(*this);
}

void Rigidbody::Fields(FieldVisitor& v) {
    v.Field("mass", &Rigidbody::mass);
    v.Field("drag", &Rigidbody::drag);
    v.Field("angularDrag", &Rigidbody::angularDrag);
    v.Field("useGravity", &Rigidbody::useGravity);
    v.Field("isKinematic", &Rigidbody::isKinematic);
    v.Field("constraints", &Rigidbody::constraints);
}

void Rigidbody::OnValidate(LoadContext& ctx) {
    // Written as a negation so that NaN fails too; mass <= 0 would let it through.
    if (!(mass > 0.0f)) {
        auto s = ctx.Enter("mass");
        ctx.Error("a rigidbody's mass must be greater than 0");
    }
    if (drag < 0.0f) {
        auto s = ctx.Enter("drag");
        ctx.Error("a rigidbody's drag must not be negative");
    }
    if (angularDrag < 0.0f) {
        auto s = ctx.Enter("angularDrag");
        ctx.Error("a rigidbody's angular drag must not be negative");
    }
}

void Rigidbody::OnEnable() {
    ++s_version;
    Runtime* rt = Runtime::Current();
    // A body outside the runtime's current scene stays unregistered. The version has already risen
    // by then, so cached lookups are refreshed either way.
    if (!rt || &rt->GetScene() != &gameObject().scene()) return;
    rt->Service<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    ++s_version;
    if (_world) _world->Unregister(*this);
}

void Rigidbody::OnDestroy() { ++s_version; }

void Rigidbody::WarnOnce(uint8_t flag, const char* what) const {
    if (_warned & flag) return;
    _warned |= flag;
    Log::Warning("Rigidbody on '" + gameObject().Name() + "': " + what);
}

// The result is above zero, so callers can divide by it. A mass of 1e-9 is raised to 1e-7; zero,
// negative and NaN fail both comparisons and give 1 with a warning.
float Rigidbody::EffectiveMass() const {
    if (mass >= 1e-7f) return mass;
    if (mass > 0.0f) return 1e-7f;
    WarnOnce(BadMass, "mass must be greater than 0; 1 is used");
    return 1.0f;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Math::IsFinite(v)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused a non-finite velocity");
        return;
    }
    _velocity = v;
    _sleeping = false;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Math::IsFinite(w)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused a non-finite angular velocity");
        return;
    }
    _angularVelocity = w;
    _sleeping = false;
}

void Rigidbody::SetMaxAngularVelocity(float w) {
    // Refuses NaN as well as negatives; zero and infinity are accepted. The current spin is not
    // clamped here.
    if (!(w >= 0.0f)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': max angular velocity must not be negative");
        return;
    }
    _maxAngularVelocity = w;
}

Vector3 Rigidbody::Position() const { return transform().Position(); }
Quaternion Rigidbody::Rotation() const { return transform().Rotation(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Math::IsFinite(force)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused a non-finite force");
        return;
    }
    // Mass is divided out at the time of the call, so changing it later does not rescale what was
    // gathered. With mass 2, a force of 10 adds 5 to _accel, and an impulse of 10 adds 5 to
    // _deltaV.
    switch (mode) {
        case ForceMode::Force: _accel += force / EffectiveMass(); break;
        case ForceMode::Acceleration: _accel += force; break;
        case ForceMode::Impulse: _deltaV += force / EffectiveMass(); break;
        case ForceMode::VelocityChange: _deltaV += force; break;
    }
    _sleeping = false;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Math::IsFinite(torque)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused a non-finite torque");
        return;
    }
    switch (mode) {
        case ForceMode::Force: _angularAccel += torque / EffectiveMass(); break;
        case ForceMode::Acceleration: _angularAccel += torque; break;
        case ForceMode::Impulse: _deltaW += torque / EffectiveMass(); break;
        case ForceMode::VelocityChange: _deltaW += torque; break;
    }
    _sleeping = false;
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // Both inputs are checked before either call, otherwise a bad position would leave the force
    // applied without its torque.
    if (!Math::IsFinite(force) || !Math::IsFinite(position)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused a non-finite force");
        return;
    }
    AddForce(force, mode);
    // A force (0, 10, 0) applied 1 unit along +x from the body gives torque (0, 0, 10).
    AddTorque(glm::cross(position - Position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !Math::IsFinite(position) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused a non-finite explosion");
        return;
    }
    Vector3 body = Position();
    float distance = glm::length(body - position);
    if (radius > 0.0f && distance > radius) return;
    // Falloff uses the true centre, only the direction uses the lowered one. With force 100,
    // radius 10, upwardsModifier 5 and the body 5 away along +x, falloff is 0.5 and the push about
    // (35.4, 35.4, 0).
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vector3 from = position - Vector3(0.0f, upwardsModifier, 0.0f);
    Vector3 dir = body - from;
    float len = glm::length(dir);
    // At the very centre there is no way out: straight up.
    dir = len > 1e-6f ? dir / len : Vector3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Math::IsFinite(position)) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused a non-finite position");
        return;
    }
    // The last call before the step wins. Unlike forces, a move does not clear _sleeping.
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    float l = glm::length(rotation);
    // A near-zero quaternion holds no usable direction and could not be normalised; any other
    // finite length is accepted and scaled to 1.
    if (!std::isfinite(l) || l < 1e-6f) {
        Log::Error("Rigidbody on '" + gameObject().Name() + "': refused an invalid rotation");
        return;
    }
    _moveRotation = rotation / l;
    _hasMoveRotation = true;
}

void Rigidbody::Sleep() {
    _sleeping = true;
    _velocity = _angularVelocity = Vector3(0.0f);
    // Gathered input is dropped too, or it would act once the body woke. Pending move targets are
    // kept.
    _accel = _deltaV = _angularAccel = _deltaW = Vector3(0.0f);
}

}  // namespace Engine
