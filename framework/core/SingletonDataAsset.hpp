// A data asset found by its type's own name in content/assets/ and cached on first use.
#pragma once
#include <memory>
#include <string>

#include "engine/content/Asset.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace OrvaneCore::Managers {

template <class T>
class SingletonDataAsset : public Engine::Asset {
public:
    static std::shared_ptr<T> Instance() {
        if (!_instance || !_instance->IsAlive()) {
            std::string name = Engine::DemangledName(typeid(T));
            if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
            _instance = Engine::Content::LoadAsset<T>(name);
        }
        return _instance;
    }

private:
    static inline std::shared_ptr<T> _instance;
};

// A data asset without fields.
class ResourceContainer : public Engine::Asset {};

}  // namespace OrvaneCore::Managers
