// Helpers for the physics suites: a runtime stepped one fixed step per frame, quick builders of colliders
// and bodies, and a component that writes down every trigger call it hears.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace PhysicsTest {

// A function-local static in an inline function is one object for the whole test program, so each
// scene and recorder shares this list. Lines stay in the order the callbacks came.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes "<own object> enter <other collider's object>" (or exit); optional hooks run after the note.
class TriggerRecorder : public Engine::Component {
public:
    // An unset hook is skipped. The note is written first, so whatever a hook sets off is
    // journalled after the event that caused it.
    std::function<void(Engine::Collider&)> onEnter, onExit;
    void OnTriggerEnter(Engine::Collider& other) override {
        Journal().push_back(gameObject().Name() + " enter " + other.gameObject().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Engine::Collider& other) override {
        Journal().push_back(gameObject().Name() + " exit " + other.gameObject().Name());
        if (onExit) onExit(other);
    }
};

// Takes its argument by value, so the caller's list keeps its order. Meant for comparisons where
// the order of events does not matter.
inline std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Takes the journal and empties it.
inline std::vector<std::string> TakeJournal() {
    // A moved-from vector is valid but its content is unspecified, so the clear is what guarantees
    // an empty journal for the next check.
    std::vector<std::string> out = std::move(Journal());
    Journal().clear();
    return out;
}

enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsScene {
public:
    // Because the journal outlives any scene, events left by an earlier test are dropped here.
    // Building a second scene while one is alive empties the journal for both.
    PhysicsScene() { Journal().clear(); }

    Engine::Scene& scene() { return rt.GetScene(); }
    Engine::PhysicsWorld& world() { return rt.Service<Engine::PhysicsWorld>(); }

    // One frame of exactly one fixed step (0.02 s).
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Step(0.02f);
    }

    Engine::GameObject& Object(const std::string& name, const Engine::Vector3& pos, Engine::Transform* parent = nullptr) {
        Engine::GameObject& o = scene().CreateGameObject(name, parent);
        o.transform().SetPosition(pos);
        return o;
    }
    static TriggerRecorder& Record(Engine::GameObject& o) { return o.AddComponent<TriggerRecorder>(); }

    // With gravity off, a body that is not kinematic moves only by a velocity given to it or by
    // being pushed out of an overlap, which keeps expected positions exact.
    static Engine::Rigidbody& Body(Engine::GameObject& o, BodyKind kind) {
        auto& b = o.AddComponent<Engine::Rigidbody>();
        b.isKinematic = kind == BodyKind::Kinematic;
        b.useGravity = false;
        return b;
    }
    // The size and trigger flag are set after AddComponent, so the world has to read them later
    // than the moment the collider is added.
    static Engine::BoxCollider& Box(Engine::GameObject& o, const Engine::Vector3& size, bool trigger = false) {
        auto& c = o.AddComponent<Engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    static Engine::SphereCollider& Sphere(Engine::GameObject& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<Engine::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    static Engine::CapsuleCollider& Capsule(Engine::GameObject& o, float radius, float height,
                                            Engine::CapsuleDirection dir, bool trigger = false) {
        auto& c = o.AddComponent<Engine::CapsuleCollider>();
        c.radius = radius;
        c.height = height;
        c.direction = dir;
        c.isTrigger = trigger;
        return c;
    }

    // Owns the scene and the world, so references handed out by the helpers must not be used after
    // this object is gone.
    Engine::Runtime rt;
};

}  // namespace PhysicsTest
