#include "engine/physics/Collider.hpp"

#include <cstdint>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/physics/ColliderFieldCodec.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace Engine {

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", &Collider::isTrigger);
    v.Field("center", &Collider::center);
}

int Collider::Layer() const { return gameObject().Layer(); }

uint64_t Collider::ChainKey(const Transform& self) {
    uint64_t key = 0x9E3779B97F4A7C15ull;
    for (const Transform* t = self.Parent(); t; t = t->Parent())
        key = (key ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t))) * 0x100000001B3ull;
    return key;
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The answer depends only on the chain of ancestors and on which bodies exist: a walk up the parent
    // pointers is cheap, the component search it saves is not.
    uint64_t key = ChainKey(transform());
    uint64_t version = Rigidbody::Version();
    if (key == _chainKey && version == _bodyVersion && !_body.IsDead()) return _body.Get();
    _body.Reset(gameObject().GetComponentInParent<Rigidbody>());
    _chainKey = key;
    _bodyVersion = version;
    return _body.Get();
}

Shape Collider::WorldShape() const {
    const Transform& t = transform();
    return ComputeShape(t.LocalToWorldMatrix(), t.Rotation(), t.LossyScale());
}

void NotifyColliderChanged(Collider& c) { c.OnWatchedChange(); }

void Collider::OnWatchedChange() {
    if (_world) _world->Changed(*this);
}

void Collider::OnEnable() {
    Runtime* rt = Runtime::Current();
    // Physics belongs to the runtime that runs this object's scene; a scene without one has no physics.
    if (!rt || &rt->GetScene() != &gameObject().scene()) return;
    rt->Service<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}

Collider::~Collider() {
    // Normally OnDisable has already left the world; this covers an object freed without its hooks.
    if (_world) _world->Unregister(*this);
}

void Collider::WarnOnce(WarningFlag flag, const char* what) const {
    if (_warned & flag) return;
    _warned |= flag;
    Log::Warning(TypeName() + " on '" + gameObject().Name() + "': " + what);
}

}  // namespace Engine
