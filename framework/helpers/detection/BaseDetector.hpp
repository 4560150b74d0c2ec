// The framework's trigger detector: reports the registered objects of one type whose own collider enters
// or leaves its trigger volume (no tracing to a physics body). Its callbacks are for code only.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/physics/Collider.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"

namespace OrvaneCore::Helpers::DetectionHelper {

template <class T>
class BaseDetector : public Engine::Component {
public:
    Engine::EventList<T&> TriggerEnter;
    Engine::EventList<T&> TriggerExit;

    void OnTriggerEnter(Engine::Collider& other) override {
        if (T* found = Resolve(other)) TriggerEnter.Raise(*found);
    }
    void OnTriggerExit(Engine::Collider& other) override {
        if (T* found = Resolve(other)) TriggerExit.Raise(*found);
    }

    // The T registered under the collider's own object; none when that object is not registered.
    static T* Resolve(const Engine::Collider& other) {
        T* found = nullptr;
        OrvaneObjectHelper::TryToGetObj<T>(other.gameObject().GetInstanceID(), found);
        return found;
    }
};

}  // namespace OrvaneCore::Helpers::DetectionHelper
