// Every component and data-asset type that content can name: its factory and its designer field list.
// Types register from their own .cpp with ORVANE_REGISTER_COMPONENT / ORVANE_REGISTER_ASSET
// (engine/Registration.hpp).
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine {

class Object;
class LoadContext;

std::string DemangledName(const std::type_info& type);

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Object&, const nlohmann::json&, LoadContext&)> read;
};

enum class TypeKind { Component, Asset };

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    TypeKind kind = TypeKind::Component;
    std::function<std::unique_ptr<Object>()> create;
    std::function<void(Object&, LoadContext&)> validate;  // runs after the fields were loaded
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // One default-constructed instance, kept for is-a checks of references in content.
    Object* Prototype() const;

private:
    mutable std::unique_ptr<Object> _prototype;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    void Add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

    template <class T>
    static bool IsA(const TypeInfo& info) {
        return dynamic_cast<T*>(info.Prototype()) != nullptr;
    }

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;   // in registration order
    // By name: every component a template builds is looked up by its type's name.
    std::map<std::string, const TypeInfo*, std::less<>> _byName;
};

}  // namespace Engine
