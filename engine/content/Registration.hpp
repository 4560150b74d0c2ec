// Registers a component or data-asset type with the content loader, from the type's own .cpp:
//   ORVANE_REGISTER_COMPONENT(SpeedZoneInteractable)
// The type's static Fields(FieldVisitor&) (own or inherited) lists its designer fields; an optional
// OnValidate(LoadContext&) member checks loaded values and reports content errors.
#pragma once
#include <memory>
#include <string_view>

#include "engine/content/Fields.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace Engine {

template <class T>
struct TypeRegistrar {
    TypeRegistrar(TypeKind kind, std::string_view spelled) {
        auto info = std::make_unique<TypeInfo>();
        size_t colon = spelled.rfind("::");
        info->name = std::string(colon == std::string_view::npos ? spelled : spelled.substr(colon + 2));
        info->type = std::type_index(typeid(T));
        info->kind = kind;
        if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Object>(new T()); };
        if constexpr (requires(FieldVisitor& v) { T::Fields(v); }) {
            FieldVisitor v;
            T::Fields(v);
            info->fields = std::move(v.fields);
        }
        if constexpr (requires(T& t, LoadContext& c) { t.OnValidate(c); })
            info->validate = [](Object& o, LoadContext& c) { static_cast<T&>(o).OnValidate(c); };
        TypeRegistry::Instance().Add(std::move(info));
    }
};

}  // namespace Engine

// __COUNTER__, not __LINE__: several .cpp files can share one translation unit (unity builds).
#define ORVANE_REG_CONCAT2(a, b) a##b
#define ORVANE_REG_CONCAT(a, b) ORVANE_REG_CONCAT2(a, b)
#define ORVANE_REGISTER_COMPONENT(T) \
    static const ::Engine::TypeRegistrar<T> ORVANE_REG_CONCAT(orvaneRegistrar_, __COUNTER__){::Engine::TypeKind::Component, #T};
#define ORVANE_REGISTER_ASSET(T) \
    static const ::Engine::TypeRegistrar<T> ORVANE_REG_CONCAT(orvaneRegistrar_, __COUNTER__){::Engine::TypeKind::Asset, #T};
