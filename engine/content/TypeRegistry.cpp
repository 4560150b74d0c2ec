/*
 * Holds the registered types and finds them by name or by C++ type. The registry owns each
 * TypeInfo for the rest of the run, so the pointers it hands out stay valid as more types are
 * added.
 */
#include "engine/content/TypeRegistry.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/content/Asset.hpp"
#include "engine/core/Object.hpp"

namespace Engine {

Asset::~Asset() = default;

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails; the returned buffer comes from
    // malloc, hence free.
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

Object* TypeInfo::Prototype() const {
    // Built on first use and then reused. A type without a factory, such as an abstract one,
    // yields null, so IsA is false for it.
    if (!_prototype && create) _prototype = create();
    return _prototype.get();
}

TypeRegistry& TypeRegistry::Instance() {
    // A local static is built on first call, so registrars running during static initialisation
    // can use it in whatever order they start.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    if (!_byName.emplace(info->name, info.get()).second) throw std::logic_error("type '" + info->name + "' is registered twice");
    _types.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it != _byName.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const auto& t : _types)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : _types) out.push_back(t.get());
    return out;
}

}  // namespace Engine
