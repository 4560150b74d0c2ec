// A trigger volume that reports the registered objects of one type entering and leaving it. The collider
// that touched it is traced to its physics body, and the body's object is looked up in the object
// registry, so a figure made of several parts is found from any of them.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"

namespace OrvaneGame::Utility {

template <class T>
class BaseDetector : public Engine::Component {
public:
    // Raised inside the physics step, once per collider that enters or leaves. Nothing is filtered:
    // targets check what they need themselves (a body with two colliders enters twice).
    Engine::EventList<T&> TriggerEnter;
    Engine::EventList<T&> TriggerExit;

    void OnTriggerEnter(Engine::Collider& other) override {
        if (T* found = Resolve(other)) TriggerEnter.Raise(*found);
    }
    void OnTriggerExit(Engine::Collider& other) override {
        if (T* found = Resolve(other)) TriggerExit.Raise(*found);
    }

    // The registered T behind a collider: the object of its attached body; none without a body or when
    // that object is not registered as a T (destroyed, disabled, or something else).
    static T* Resolve(const Engine::Collider& other) {
        const Engine::Rigidbody* body = other.AttachedRigidbody();
        if (!body) return nullptr;
        T* found = nullptr;
        OrvaneCore::Helpers::OrvaneObjectHelper::TryToGetObj<T>(body->gameObject().GetInstanceID(), found);
        return found;
    }
};

}  // namespace OrvaneGame::Utility
