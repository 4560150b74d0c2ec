// A stack-based pool of template instances: instances are made up front and when the pool runs dry,
// deactivated when they come back, and handed out again instead of being destroyed and rebuilt.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/content/TemplateRef.hpp"
#include "engine/core/Transform.hpp"

namespace OrvaneCore::Essential::ObjectPooling {

template <class T>
class IPool {
public:
    virtual ~IPool() = default;
    virtual T& Pull() = 0;
    virtual void Push(T& t) = 0;
};

template <class T>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Called on every pull with the action that gives the instance back to its pool.
    virtual void Initialize(std::function<void(T&)> returnAction) = 0;
    virtual void ReturnToPool() = 0;
};

namespace Detail {
// The instantiating step: under `parent`, else under the scene's pool parent, else at the scene root.
// Throws Engine::ContentError for a broken template or one whose root has no `componentName`.
Engine::GameObject& InstantiateForPool(const std::string& templateName, Engine::Transform* parent);
[[noreturn]] void ThrowMissingComponent(Engine::GameObject& instance, const std::string& templateName,
                                        const std::string& componentName);
std::string ComponentName(const std::type_info& type);
// An idle instance of a pool that does not expect it was destroyed by someone else.
void WarnDestroyedIdle(const std::string& templateName);
}  // namespace Detail

template <class T>
class ObjectPool final : public IPool<T> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "pooled instances are components");
    static_assert(std::is_base_of_v<IPoolable<T>, T>, "pooled instances implement IPoolable<T>");

public:
    using Callback = std::function<void(T&)>;

    ObjectPool(std::string templateName, int numToSpawn, Engine::Transform* parent = nullptr, bool isDestroyable = false)
        : ObjectPool(std::move(templateName), nullptr, nullptr, numToSpawn, parent, isDestroyable) {}
    ObjectPool(std::string templateName, Callback pullObject, Callback pushObject, int numToSpawn,
               Engine::Transform* parent = nullptr)
        : ObjectPool(std::move(templateName), std::move(pullObject), std::move(pushObject), numToSpawn, parent, false) {}
    ObjectPool(std::string templateName, Callback pullObject, Callback pushObject, int numToSpawn,
               Engine::Transform* parent, bool isDestroyable)
        : _state(std::make_shared<State>()) {
        _state->templateName = std::move(templateName);
        _state->pullObject = std::move(pullObject);
        _state->pushObject = std::move(pushObject);
        _state->parent.Reset(parent);
        _state->isDestroyable = isDestroyable;
        Spawn(numToSpawn);
    }
    ObjectPool(const Engine::TemplateRef<T>& blueprint, int numToSpawn, Engine::Transform* parent = nullptr,
               bool isDestroyable = false)
        : ObjectPool(blueprint.name, numToSpawn, parent, isDestroyable) {}
    ObjectPool(const Engine::TemplateRef<T>& blueprint, Callback pullObject, Callback pushObject, int numToSpawn,
               Engine::Transform* parent = nullptr)
        : ObjectPool(blueprint.name, std::move(pullObject), std::move(pushObject), numToSpawn, parent) {}
    ObjectPool(const Engine::TemplateRef<T>& blueprint, Callback pullObject, Callback pushObject, int numToSpawn,
               Engine::Transform* parent, bool isDestroyable)
        : ObjectPool(blueprint.name, std::move(pullObject), std::move(pushObject), numToSpawn, parent, isDestroyable) {}

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&&) noexcept = default;
    ObjectPool& operator=(ObjectPool&&) noexcept = default;

    // Idle instances, including any that were destroyed while idle (they are skipped when pulled).
    int PooledCount() const { return static_cast<int>(_state->pooled.size()); }

    void Spawn(int numToSpawn) {
        for (int i = 0; i < numToSpawn; ++i) {
            T& t = Create();
            _state->pooled.push_back(Engine::Ref<T>(&t));
            _state->pooledIds.push_back(t.GetInstanceID());
            t.gameObject().SetActive(false);
        }
    }

    // An idle instance, or a new one when none is left: a pool never refuses. A destroyed idle instance is
    // never handed out.
    T& Pull() override {
        for (;;) {
            T* t = nullptr;
            if (_state->pooled.empty()) {
                t = &Create();
            } else {
                t = _state->pooled.back().Get();
                _state->pooled.pop_back();
                _state->pooledIds.pop_back();
                if (!t) {
                    if (!_state->isDestroyable) Detail::WarnDestroyedIdle(_state->templateName);
                    continue;
                }
            }
            t->gameObject().SetActive(true);
            if (!t->IsAlive()) continue;  // its own enable hook destroyed it
            std::weak_ptr<State> weak = _state;
            t->Initialize([weak](T& back) {
                if (auto state = weak.lock()) PushInto(*state, back);
                else if (back.IsAlive()) back.gameObject().SetActive(false);  // the pool is gone: just retire it
            });
            if (_state->pullObject) _state->pullObject(*t);
            return *t;
        }
    }
    T& Pull(const Engine::Vector3& position) {
        T& t = Pull();
        t.transform().SetPosition(position);
        return t;
    }
    T& Pull(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
        T& t = Pull(position);
        t.transform().SetRotation(rotation);
        return t;
    }
    T& Pull(const Engine::Vector3& position, const Engine::Quaternion& rotation, const Engine::Vector3& scale) {
        T& t = Pull(position, rotation);
        t.transform().SetLocalScale(scale);
        return t;
    }

    Engine::GameObject& PullSceneObject() { return Pull().gameObject(); }
    Engine::GameObject& PullSceneObject(const Engine::Vector3& position) { return Pull(position).gameObject(); }
    Engine::GameObject& PullSceneObject(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
        return Pull(position, rotation).gameObject();
    }
    Engine::GameObject& PullSceneObject(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                        const Engine::Vector3& scale) {
        return Pull(position, rotation, scale).gameObject();
    }

    // Takes an instance back and deactivates it. An instance the pool already holds is refused, so that no
    // instance is ever handed out twice; a destroyed one is not kept.
    void Push(T& t) override { PushInto(*_state, t); }

private:
    struct State {
        std::string templateName;
        Callback pullObject;
        Callback pushObject;
        Engine::Ref<Engine::Transform> parent;
        bool isDestroyable = false;
        std::vector<Engine::Ref<T>> pooled;           // the stack of idle instances, top at the back
        std::vector<Engine::InstanceId> pooledIds;   // their ids, for the is-it-already-here test
    };

    static void PushInto(State& state, T& t) {
        if (!t.IsAlive()) return;
        const Engine::InstanceId id = t.GetInstanceID();
        if (std::find(state.pooledIds.begin(), state.pooledIds.end(), id) != state.pooledIds.end()) return;
        state.pooled.push_back(Engine::Ref<T>(&t));
        state.pooledIds.push_back(id);
        if (state.pushObject) state.pushObject(t);
        if (t.IsAlive()) t.gameObject().SetActive(false);
    }

    T& Create() {
        Engine::GameObject& instance = Detail::InstantiateForPool(_state->templateName, _state->parent.Get());
        T* t = instance.GetComponent<T>();
        if (!t) Detail::ThrowMissingComponent(instance, _state->templateName, Detail::ComponentName(typeid(T)));
        return *t;
    }

    std::shared_ptr<State> _state;
};

}  // namespace OrvaneCore::Essential::ObjectPooling
