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

    // Engine hooks. The base Update/FixedUpdate/LateUpdate mark themselves as not overridden so the frame
    // loop skips them afterwards: overrides never call the base versions.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { _skip |= SkipUpdate; }
    virtual void FixedUpdate() { _skip |= SkipFixedUpdate; }
    virtual void LateUpdate() { _skip |= SkipLateUpdate; }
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
    enum : uint8_t { SkipUpdate = 1, SkipFixedUpdate = 2, SkipLateUpdate = 4 };

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _registered = false;
    uint8_t _skip = 0;
};

}  // namespace Engine

#include "engine/core/GameObject.hpp"

template <class T>
T* Engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
