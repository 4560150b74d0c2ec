// Designer fields: a type lists its fields once (static void Fields(FieldVisitor&)); the same list loads
// JSON, resolves references and lets tools validate content. Include this only from .cpp files: it brings
// in the JSON library.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/content/TemplateRef.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace Engine {

class Component;
class GameObject;
class Scene;

// Where a value being loaded sits (file and JSON path), where its errors go, and what scene references
// inside it are relative to. The path is kept as segments and spelt out only for a message: a build enters
// and leaves a segment for every key and list element it reads, and almost all of them report nothing.
class LoadContext {
    struct Segment {
        enum class Kind : uint8_t { View, Owned, Index } kind = Kind::View;
        std::string_view view;   // Kind::View: text that outlives the scope (a key of the parsed file)
        std::string owned;       // Kind::Owned
        size_t index = 0;        // Kind::Index
    };

public:
    LoadContext(std::string file, std::vector<std::string>& errors, std::vector<std::function<void()>>& deferred);

    const std::string& File() const { return *_file; }
    std::string Path() const;
    void Error(const std::string& message);
    bool HasErrors() const { return !_errors->empty(); }
    std::vector<std::string>& Errors() { return *_errors; }
    std::vector<std::function<void()>>& Deferred() { return *_deferred; }

    class Scope {
    public:
        Scope(LoadContext& ctx, std::string segment) : _ctx(ctx) {
            _ctx._path.push_back(Segment{Segment::Kind::Owned, {}, std::move(segment), 0});
        }
        ~Scope() { _ctx._path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class LoadContext;
        Scope(LoadContext& ctx, Segment segment) : _ctx(ctx) { _ctx._path.push_back(std::move(segment)); }
        LoadContext& _ctx;
    };
    Scope Enter(std::string segment) { return Scope(*this, std::move(segment)); }
    Scope Enter(size_t index) { return Scope(*this, Segment{Segment::Kind::Index, {}, {}, index}); }
    // A segment whose text outlives the scope (a key of the file being read, a literal): not copied.
    Scope EnterKey(std::string_view key) { return Scope(*this, Segment{Segment::Kind::View, key, {}, 0}); }

    // Where the context is now, kept to be spelt out later ("file: /path") by code that reports after the
    // scopes were left: keys entered with EnterKey must still be alive then.
    class Place {
    public:
        Place() = default;
        std::string Describe() const;   // "file: /path"

    private:
        friend class LoadContext;
        std::shared_ptr<const std::string> _file;
        std::vector<Segment> _path;
    };
    Place Here() const;
    // A context that stands at `place`, for checks made after the build (they report as if made there).
    LoadContext(const Place& place, std::vector<std::string>& errors, std::vector<std::function<void()>>& deferred);

    // Base of {"path": …} references: a template's root object, or the roots of a scene file.
    GameObject* root = nullptr;
    const std::vector<GameObject*>* sceneRoots = nullptr;

    // Finds the object a reference path names; nullptr when nothing is there.
    GameObject* Resolve(const std::string& path) const { return Resolve(root, sceneRoots, path); }
    static GameObject* Resolve(GameObject* root, const std::vector<GameObject*>* sceneRoots, const std::string& path);

private:
    static std::string Spell(const std::vector<Segment>& path);
    std::shared_ptr<const std::string> _file;
    std::vector<Segment> _path;
    std::vector<std::string>* _errors;
    std::vector<std::function<void()>>* _deferred;
};

class FieldVisitor {
public:
    template <class C, class M>
    void Field(const char* name, M C::*member);

    std::vector<FieldInfo> fields;
};

template <class T, class Enable = void>
struct FieldCodec;  // no codec: the field's type cannot be loaded from content

namespace Detail {
std::string Describe(const nlohmann::json& j);
bool ReadNumber(const nlohmann::json& j, double& out, LoadContext& ctx);
// A number that fits a float; anything else is reported and leaves `out` alone.
bool ReadFloat(const nlohmann::json& j, float& out, LoadContext& ctx);
void ReadFloats(const nlohmann::json& j, float* out, size_t count, LoadContext& ctx, const char* what);
Component* FindComponentByType(GameObject& obj, const TypeInfo& type);
std::shared_ptr<Asset> LoadAssetRef(const nlohmann::json& j, LoadContext& ctx);
// With RootCheck::WhenBuilt only the file's presence is checked, except while Content::ValidateAll runs.
bool CheckTemplateRef(const nlohmann::json& j, LoadContext& ctx, std::string& name,
                      const std::function<bool(const TypeInfo&)>& rootIsA, const std::type_info& wanted, RootCheck check);
struct RefTarget {
    std::string path;
    const TypeInfo* component = nullptr;  // nullptr: the object itself
};
bool ReadRefSpec(const nlohmann::json& j, LoadContext& ctx, RefTarget& out);
}  // namespace Detail

#define ORVANE_SIMPLE_CODEC(T, NAME)                                       \
    template <>                                                            \
    struct FieldCodec<T> {                                                 \
        static std::string TypeName() { return NAME; }                     \
        static void Read(T& v, const nlohmann::json& j, LoadContext& ctx); \
    };
ORVANE_SIMPLE_CODEC(bool, "bool")
ORVANE_SIMPLE_CODEC(int, "int")
ORVANE_SIMPLE_CODEC(int64_t, "long")
ORVANE_SIMPLE_CODEC(float, "float")
ORVANE_SIMPLE_CODEC(double, "double")
ORVANE_SIMPLE_CODEC(std::string, "string")
ORVANE_SIMPLE_CODEC(Vector2, "vector2")
ORVANE_SIMPLE_CODEC(Vector3, "vector3")
ORVANE_SIMPLE_CODEC(Vector4, "vector4")
ORVANE_SIMPLE_CODEC(Quaternion, "rotation (Euler degrees)")
ORVANE_SIMPLE_CODEC(Color, "colour")
#undef ORVANE_SIMPLE_CODEC

template <NamedEnum E>
struct FieldCodec<E> {
    static std::string TypeName() { return "enum " + DemangledName(typeid(E)); }
    static void Read(E& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) {
            if (auto e = EnumFromString<E>(j.get<std::string>())) {
                v = *e;
                return;
            }
            ctx.Error("unknown value '" + j.get<std::string>() + "' of " + DemangledName(typeid(E)));
            return;
        }
        if (j.is_number_integer()) {
            auto candidate = static_cast<E>(j.get<int64_t>());
            if (EnumIsDefined(candidate)) {
                v = candidate;
                return;
            }
            ctx.Error("unknown value " + j.dump() + " of " + DemangledName(typeid(E)));
            return;
        }
        ctx.Error("expected a name of " + DemangledName(typeid(E)) + ", got " + Detail::Describe(j));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "list of " + FieldCodec<T>::TypeName(); }
    static void Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected a list, got " + Detail::Describe(j));
            return;
        }
        // Elements stay where they are once created: deferred references point into them.
        v.clear();
        v.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.Enter(i);
            v.emplace_back();
            FieldCodec<T>::Read(v.back(), j[i], ctx);
        }
    }
};

// {"path": "Child/Grandchild", "component": "Type"} inside the same template (or scene); null = none.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string TypeName() { return "reference to " + DemangledName(typeid(T)); }
    static void Read(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        v.Reset();
        if (j.is_null()) return;
        Detail::RefTarget target;
        if (!Detail::ReadRefSpec(j, ctx, target)) return;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (target.component) {
                ctx.Error("a reference to an object names no component");
                return;
            }
        } else {
            if (!target.component) {
                ctx.Error("a reference to " + DemangledName(typeid(T)) + " needs \"component\"");
                return;
            }
            if (!TypeRegistry::IsA<T>(*target.component)) {
                ctx.Error("component '" + target.component->name + "' is not a " + DemangledName(typeid(T)));
                return;
            }
        }
        // Resolved once the whole tree exists (while the file's text is still held: see LoadContext::Here).
        GameObject* root = ctx.root;
        const std::vector<GameObject*>* sceneRoots = ctx.sceneRoots;
        std::vector<std::string>* errors = &ctx.Errors();
        ctx.Deferred().push_back([&v, target = std::move(target), where = ctx.Here(), root, sceneRoots, errors] {
            GameObject* obj = LoadContext::Resolve(root, sceneRoots, target.path);
            if (!obj) {
                errors->push_back(where.Describe() + ": broken reference: no object at path '" + target.path + "'");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                v.Reset(obj);
            } else {
                Component* c = Detail::FindComponentByType(*obj, *target.component);
                if (!c) {
                    errors->push_back(where.Describe() + ": broken reference: '" + target.path + "' has no component '" +
                                      target.component->name + "'");
                    return;
                }
                v.Reset(dynamic_cast<T*>(c));
            }
        });
    }
};

// {"asset": "name"}: a data asset, loaded once and shared; null = none.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string TypeName() { return "asset " + DemangledName(typeid(T)); }
    static void Read(std::shared_ptr<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        v.reset();
        if (j.is_null()) return;
        std::shared_ptr<Asset> a = Detail::LoadAssetRef(j, ctx);
        if (!a) return;
        v = std::dynamic_pointer_cast<T>(a);
        if (!v) ctx.Error("asset '" + a->Name() + "' is not a " + DemangledName(typeid(T)));
    }
};

// {"template": "name"} whose root carries a T; null = none.
template <class T, RootCheck Check>
struct FieldCodec<TemplateRef<T, Check>> {
    static std::string TypeName() { return "template of " + DemangledName(typeid(T)); }
    static void Read(TemplateRef<T, Check>& v, const nlohmann::json& j, LoadContext& ctx) {
        v.name.clear();
        v.namedAt.clear();
        if (j.is_null()) return;
        std::string name;
        if (Detail::CheckTemplateRef(
                j, ctx, name, [](const TypeInfo& t) { return TypeRegistry::IsA<T>(t); }, typeid(T), Check)) {
            v.name = name;
            v.namedAt = ctx.File() + ": " + ctx.Path();
        }
    }
};

template <class C, class M>
void FieldVisitor::Field(const char* name, M C::*member) {
    fields.push_back(FieldInfo{name, FieldCodec<M>::TypeName(),
                               [member](Object& obj, const nlohmann::json& j, LoadContext& ctx) {
                                   FieldCodec<M>::Read(static_cast<C&>(obj).*member, j, ctx);
                               }});
}

}  // namespace Engine
