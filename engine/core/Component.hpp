// Behaviour attached to a GameObject. The engine calls the hooks a component overrides; a component is
// created only through its object (GameObject::AddComponent or a template).
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy, enabled, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return _enabledCalled; }

    template <class T>
    T* GetComponent() const;

    // Routines run until they finish, are stopped, or their owner is disabled or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // The registered type name, or the demangled C++ name for unregistered types.
    std::string TypeName() const;

    // A component whose Update has nothing to do until something happens to it (an effect with nothing
    // alive) leaves the frame's Update walk, so it costs nothing per frame; waking puts it back in its place
    // in creation order, in time for the rest of the walk under way when that has not passed it yet. Code
    // that gives a sleeping component work must wake it.
    void SleepUpdates() { _updatesAsleep = true; }
    void WakeUpdates();
    bool UpdatesAsleep() const { return _updatesAsleep; }

    // Engine hooks. The base Update/FixedUpdate/LateUpdate mark the component's type as not overriding them
    // so the frame loop leaves every component of the type out of that walk: overrides never call the base
    // versions.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { MarkBaseHook(SkipUpdate); }
    virtual void FixedUpdate() { MarkBaseHook(SkipFixedUpdate); }
    virtual void LateUpdate() { MarkBaseHook(SkipLateUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class ContentBuilder;
    // One bit per per-frame hook (Update, FixedUpdate, LateUpdate), in the order of the scene's hook lists.
    enum : uint8_t { SkipUpdate = 1, SkipFixedUpdate = 2, SkipLateUpdate = 4 };
    void MarkBaseHook(uint8_t hook) {
        if (_baseHooks) *_baseHooks |= hook;
    }

    GameObject* _gameObject = nullptr;
    uint8_t* _baseHooks = nullptr;   // the hooks this component's type leaves to the base (shared by the type)
    uint64_t _order = 0;             // place in creation order, given when the scene lists the component
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _registered = false;
    bool _updatesAsleep = false;
    uint8_t _listed = 0;             // the hook lists that hold it (or will, once its wake is merged)
};

}  // namespace Engine

#include "engine/core/GameObject.hpp"

template <class T>
T* Engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
