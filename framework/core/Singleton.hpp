// The per-type instance registry. Engine objects (scene components) are found in the scene on first ask and
// cached as weak handles: a destroyed entry reads as dead until Remove<T>() lets the next Get<T>() find its
// successor. Plain objects are created on first ask and shared. Each table has its own lock, so plain-object
// look-ups are safe from any thread; engine-object look-ups belong on the main thread.
#pragma once
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "framework/core/ReflectionHelper.hpp"
#include "framework/helpers/TypeExtensions.hpp"

namespace OrvaneCore::Managers {

// The registry was asked for a type it cannot hold (an interface, say).
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Singleton {
public:
    // Engine types: a Ref that is empty when no instance exists (and reads dead once the cached one is
    // destroyed). Plain types: the shared instance.
    template <class T>
    static auto Get() {
        if constexpr (TypeExtensions::IsEngineObject<T>) {
            return GetEngineObject<T>();
        } else if constexpr (TypeExtensions::IsPlainObject<T>) {
            return GetPlainObject<T>();
        } else {
            ThrowNotSupported(Engine::DemangledName(typeid(T)));
            return std::shared_ptr<T>();
        }
    }

    template <class T>
    static void Remove() {
        if constexpr (TypeExtensions::IsEngineObject<T>) {
            std::lock_guard lock(SyncLockEngineObjects());
            EngineObjectInstances().erase(std::type_index(typeid(T)));
        } else {
            std::lock_guard lock(SyncLockPureFabric());
            PureFabricInstances().erase(std::type_index(typeid(T)));
        }
    }

    // One instance of every registered implementation of T, created on first ask and kept.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetImplementationsOf() {
        std::lock_guard lock(SyncLockImplementations());
        auto& table = InterfaceInstances();
        auto key = std::type_index(typeid(T));
        if (auto it = table.find(key); it != table.end()) return *std::static_pointer_cast<std::vector<std::shared_ptr<T>>>(it->second);
        auto list = std::make_shared<std::vector<std::shared_ptr<T>>>();
        for (auto& make : Helpers::ReflectionHelper::GetImplementationTypesOf<T>()) list->push_back(make());
        table[key] = list;
        return *list;
    }

    // Forgets every entry of every table (tests; a fresh game scene re-registers through Remove + Get).
    static void ResetAll();

private:
    struct EngineEntry {
        std::shared_ptr<Engine::LiveToken> token;
        void* object;  // a T*, cast while the object was alive
    };

    template <class T>
    static Engine::Ref<T> GetEngineObject() {
        std::lock_guard lock(SyncLockEngineObjects());
        auto& table = EngineObjectInstances();
        auto key = std::type_index(typeid(T));
        if (auto it = table.find(key); it != table.end())
            return Engine::Ref<T>::FromParts(it->second.token, static_cast<T*>(it->second.object));
        Engine::Scene* scene = Engine::Scene::Current();
        T* found = scene ? scene->FindFirstObjectOfType<T>() : nullptr;
        if (!found) return {};  // not cached: a later Get searches again
        table[key] = EngineEntry{static_cast<Engine::Object*>(found)->Token(), found};
        return Engine::Ref<T>(found);
    }

    template <class T>
    static std::shared_ptr<T> GetPlainObject() {
        std::lock_guard lock(SyncLockPureFabric());
        auto& table = PureFabricInstances();
        auto key = std::type_index(typeid(T));
        if (auto it = table.find(key); it != table.end()) return std::static_pointer_cast<T>(it->second);
        auto made = std::make_shared<T>();
        table[key] = made;
        return made;
    }

    [[noreturn]] static void ThrowNotSupported(const std::string& typeName);

    static std::mutex& SyncLockEngineObjects();
    static std::mutex& SyncLockPureFabric();
    static std::mutex& SyncLockImplementations();
    static std::unordered_map<std::type_index, EngineEntry>& EngineObjectInstances();
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& PureFabricInstances();
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& InterfaceInstances();
};

}  // namespace OrvaneCore::Managers
