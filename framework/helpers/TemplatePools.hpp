// Pools of template instances by component type and template name, for an owner that hands out several
// kinds of short-lived objects every few frames (a level's slap effects and experience pick-ups): building
// an object from its template costs far more than waking one that was put away. Each pool is made on first
// ask, with nothing up front, under the owner's transform, and lives as long as this object; an idle
// instance destroyed with its parent is skipped.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "framework/helpers/ObjectPool.hpp"

namespace OrvaneCore::Essential::ObjectPooling {

class TemplatePools {
public:
    explicit TemplatePools(Engine::Transform* parent = nullptr) : _parent(parent) {}
    TemplatePools(const TemplatePools&) = delete;
    TemplatePools& operator=(const TemplatePools&) = delete;

    // Where new instances go; pools made before keep the parent they were made with.
    void SetParent(Engine::Transform* parent) { _parent.Reset(parent); }

    // An instance of `templateName` from its pool, made when the pool has none idle. Throws
    // Engine::ContentError when the template is broken or its root has no T.
    template <class T>
    T& Pull(const std::string& templateName) {
        return PoolFor<T>(templateName).Pull();
    }

    template <class T>
    ObjectPool<T>& PoolFor(const std::string& templateName) {
        Key key{std::type_index(typeid(T)), templateName};
        auto it = _pools.find(key);
        if (it == _pools.end())
            it = _pools.emplace(std::move(key), std::make_unique<Holder<T>>(templateName, _parent.Get())).first;
        return static_cast<Holder<T>&>(*it->second).pool;
    }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class T>
    struct Holder final : Base {
        Holder(const std::string& templateName, Engine::Transform* parent) : pool(templateName, 0, parent, true) {}
        ObjectPool<T> pool;
    };
    using Key = std::pair<std::type_index, std::string>;
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.first.hash_code() * 31u ^ std::hash<std::string>{}(k.second); }
    };

    Engine::Ref<Engine::Transform> _parent;
    std::unordered_map<Key, std::unique_ptr<Base>, KeyHash> _pools;
};

}  // namespace OrvaneCore::Essential::ObjectPooling
