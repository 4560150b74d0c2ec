/*
 * Turns JSON files below a content root into object trees, shared assets and project settings. A
 * name is checked, its file is parsed once into a process-wide cache, and ContentBuilder or the
 * asset loader walks the document and fills fields through the type registry; a nested template
 * goes through the same steps with a context of its own. Work that field readers defer runs when
 * the file's tree stands, and component checks run after the whole build, only if it reported
 * nothing. Faults are collected as text with file and path, and the throwing entry points raise
 * them together as one ContentError.
 */
#include "engine/content/Content.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/content/ContentJson.hpp"
#include "engine/core/Component.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"

namespace Engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A parsed file and the round of use (see Content::ForgetIdleFiles) in which a read last asked for it.
struct CachedFile {
    // Shared, so a builder that holds the document keeps it alive after Forget, ForgetIdleFiles or
    // SetRoot has dropped the entry.
    std::shared_ptr<const json> doc;
    uint64_t lastRound = 0;
};

// What is remembered between calls. SetRoot drops everything that came from the old folder, but
// leaves `round` and `validating` as they are.
struct Caches {
    fs::path root;
    // The transparent comparator lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, CachedFile, std::less<>> files;   // relative path -> parsed JSON
    uint64_t round = 0;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
    std::unique_ptr<json> project;
    std::vector<std::string> buildOrder;
    ProjectLayers layers;
    std::vector<std::string> projectErrors;
    // Raised before project.json is read, so a file with faults is not read again on the next
    // question; its messages wait in projectErrors.
    bool projectLoaded = false;
    bool validating = false;   // ValidateAll is running: checks that a run leaves for later are made now
};

// An empty root is replaced by the default at each call, so SetRoot with an empty path brings the
// default folder back on the next use.
Caches& C() {
    static Caches c;
    if (c.root.empty()) c.root = Content::DefaultRoot();
    return c;
}

// Depths 0 to 32 are accepted, so one chain may run through 33 template files. This limit is what
// ends the descent into a template that contains itself, both in the builder and in
// TemplateRootTypes.
constexpr int kMaxNesting = 32;

// Content names are relative paths inside the content folder; nothing may climb out of it.
// Asked for every template and asset built, so it splits the name itself rather than through a path.
bool SafeName(std::string_view name) {
    // Whole parts are compared, not characters: "a..b" passes, while "a/../b" is refused at its
    // second part. A leading '/' would make the path absolute and replace the root when joined to
    // it; a backslash separates folders on some platforms.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == ".." || part == ".") return false;
        // When no '/' is left, end equals the size and start becomes size + 1, which ends the
        // loop.
        start = end + 1;
    }
    return true;
}

// "templates" and "props/crate" give "templates/props/crate.json". The same string is the key in
// the file cache and the file name in messages, so the separator is '/' and the path stays
// relative to the root.
std::string FileOf(std::string_view folder, std::string_view name) {
    return std::string(folder) + "/" + std::string(name) + ".json";
}

// Parses (once) a content file; nullptr with an error when missing or not JSON.
std::shared_ptr<const json> ReadJson(const std::string& relative, std::vector<std::string>& errors) {
    Caches& c = C();
    if (auto it = c.files.find(relative); it != c.files.end()) {
        // A hit counts as use: the stamp carries the file through the ForgetIdleFiles call that
        // ends this round.
        it->second.lastRound = c.round;
        return it->second.doc;
    }
    std::ifstream in(c.root / relative, std::ios::binary);
    if (!in) {
        errors.push_back(relative + ": file not found");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    json doc;
    // A file that does not parse is not cached, so the next request reads it from disk again and
    // can succeed once it has been corrected.
    if (!ParseContentJson(ss.str(), relative, doc, errors)) return nullptr;
    auto parsed = std::make_shared<const json>(std::move(doc));
    c.files.emplace(relative, CachedFile{parsed, c.round});
    return parsed;
}

// Names come back relative to the folder, without extension and with '/' as separator:
// assets/fx/smoke.json is listed as "fx/smoke", the form the loaders take. Sorting makes the order
// independent of the directory walk. A missing folder gives an empty list, not an error.
std::vector<std::string> ListFolder(std::string_view folder) {
    std::vector<std::string> out;
    fs::path dir = C().root / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), dir);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Walks the keys of the JSON, not the fields of the type, so a field that is not mentioned keeps
// what the object already holds: its initial value after creation, or the template's value under
// an override. Keys in `reserved` are the caller's business. An unknown key is reported and the
// remaining ones are still read.
void ReadFields(Object& target, const TypeInfo& type, const json& node, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        auto scope = ctx.EnterKey(key);
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            ctx.Error("unknown field '" + key + "' of " + type.name);
            continue;
        }
        field->read(target, it.value(), ctx);
    }
}

// A component check put off to the end of the build, since overrides and deferred work can still
// change the component. The object is borrowed: its tree must still exist when RunValidation is
// called.
struct PendingValidation {
    Object* object;
    const TypeInfo* type;
    LoadContext::Place place;   // spelt out only when the check finds a fault
    // "file: path" of the innermost template instance around the object whose overrides may have changed
    // it; empty when the object is as its own template file says.
    std::string instance = {};
};

}  // namespace

// Builds object trees from template and scene files.
class ContentBuilder {
public:
    // Scene and error list are kept by reference and must outlive the builder. Callers compare the
    // list's length before and after a build to learn whether it reported anything.
    ContentBuilder(Scene& scene, std::vector<std::string>& errors) : _scene(scene), _errors(errors) {}

    // One template file: its tree with its own references resolved.
    std::unique_ptr<GameObject> BuildTemplateFile(std::string_view name, int depth) {
        if (depth > kMaxNesting) {
            _errors.push_back(FileOf("templates", name) + ": templates nest too deep (a template contains itself?)");
            return nullptr;
        }
        if (!SafeName(name)) {
            _errors.push_back("template name '" + std::string(name) + "' is not a plain content name");
            return nullptr;
        }
        std::string file = FileOf("templates", name);
        auto doc = ReadJson(file, _errors);
        if (!doc) return nullptr;
        Hold(doc);
        // Each template file gets its own list and its own context, also when nested in another
        // file, so its paths are resolved within its own tree and not in that of the file around
        // it.
        std::vector<std::function<void()>> deferred;
        LoadContext ctx(std::move(file), _errors, deferred);
        auto obj = BuildNode(*doc, ctx, depth);
        // Waits for the finished tree, so that a reference may name an object that comes later in
        // the file. If this template is an instance in another file, that file's overrides are
        // applied after this point.
        for (auto& d : deferred) d();
        return obj;
    }

    // A scene file: its roots, with references relative to the scene.
    std::vector<std::unique_ptr<GameObject>> BuildSceneFile(std::string_view name) {
        std::vector<std::unique_ptr<GameObject>> roots;
        if (!SafeName(name)) {
            _errors.push_back("scene name '" + std::string(name) + "' is not a plain content name");
            return roots;
        }
        std::string file = FileOf("scenes", name);
        auto doc = ReadJson(file, _errors);
        if (!doc) return roots;
        Hold(doc);
        std::vector<std::function<void()>> deferred;
        LoadContext ctx(file, _errors, deferred);
        std::vector<GameObject*> rootPtrs;
        // Handed over while still empty: the context keeps the pointer, and the list is filled by
        // the time the deferred work runs. Being set, it also keeps BuildObject from taking the
        // first object for a template root.
        ctx.sceneRoots = &rootPtrs;
        if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
            ctx.Error("a scene is an object with a list \"objects\"");
            return roots;
        }
        for (auto it = doc->begin(); it != doc->end(); ++it)
            if (it.key() != "objects") {
                auto s = ctx.EnterKey(it.key());
                ctx.Error("unknown key '" + it.key() + "' of a scene");
            }
        auto objects = ctx.EnterKey("objects");
        const json& list = (*doc)["objects"];
        for (size_t i = 0; i < list.size(); ++i) {
            auto s = ctx.Enter(i);
            // Resolve prefers a root over the scene's list when it is given both. It has to stay
            // null here so that a path begins with the name of a scene root.
            ctx.root = nullptr;
            if (auto obj = BuildNode(list[i], ctx, 0)) {
                // The raw pointer remains good after the move below, which passes on ownership but
                // does not move the object itself.
                rootPtrs.push_back(obj.get());
                roots.push_back(std::move(obj));
            }
        }
        ctx.root = nullptr;
        for (auto& d : deferred) d();
        return roots;
    }

    // Runs the checks in the order the components were added, on the values as overrides left
    // them. The tree must still exist. The list is emptied at the end, so a second call repeats
    // nothing.
    void RunValidation() {
        for (auto& v : _validations) {
            std::vector<std::function<void()>> none;
            LoadContext ctx(v.place, _errors, none);   // messages point at the component
            // Marks where this check's own messages start: with 2 messages before and 3 after,
            // only index 2 gets the instance's place added.
            const size_t before = _errors.size();
            v.type->validate(*v.object, ctx);
            // A fault that an instance's overrides brought in is not in the component's own file alone.
            if (!v.instance.empty())
                for (size_t i = before; i < _errors.size(); ++i) _errors[i] += " (in the instance at " + v.instance + ")";
        }
        _validations.clear();
    }

private:
    // Paths kept for later messages point into the files' text: it stays while the builder may report.
    void Hold(const std::shared_ptr<const json>& doc) {
        // A template used several times usually comes from the cache as the same document;
        // comparing the pointers keeps it once.
        if (std::find(_held.begin(), _held.end(), doc) == _held.end()) _held.push_back(doc);
    }

    // Each object of a file, root or child, comes through here. The key "template" alone decides
    // which form it has: an instance may carry overrides but no components or children, a plain
    // object the reverse. After nullptr the fault is already reported, and callers leave the node
    // out and go on with its siblings.
    std::unique_ptr<GameObject> BuildNode(const json& node, LoadContext& ctx, int depth) {
        if (!node.is_object()) {
            ctx.Error("expected an object, got " + Detail::Describe(node));
            return nullptr;
        }
        if (node.contains("template")) return BuildInstance(node, ctx, depth);
        return BuildObject(node, ctx, depth);
    }

    // Serves plain objects and, once the template is built, the node of an instance. There each
    // key present replaces the template's value and each absent key keeps it.
    static void ApplyPlacement(GameObject& obj, const json& node, LoadContext& ctx) {
        if (auto it = node.find("name"); it != node.end()) {
            auto s = ctx.EnterKey("name");
            if (it->is_string())
                obj.SetName(it->get<std::string>());
            else
                ctx.Error("expected a string, got " + Detail::Describe(*it));
        }
        if (auto it = node.find("active"); it != node.end()) {
            auto s = ctx.EnterKey("active");
            bool active = true;
            FieldCodec<bool>::Read(active, *it, ctx);
            // Written straight to the field, without going through a method that switches the
            // object. A value that is no boolean has been reported and leaves `active` at true.
            obj._activeSelf = active;
        }
        if (auto it = node.find("layer"); it != node.end()) {
            auto s = ctx.EnterKey("layer");
            int layer = 0;
            if (Layers::ReadObjectLayer(*it, ctx, layer)) obj.SetLayer(layer);
        }
        if (auto it = node.find("tag"); it != node.end()) {
            auto s = ctx.EnterKey("tag");
            std::string tag;
            FieldCodec<std::string>::Read(tag, *it, ctx);
            obj.SetTag(tag);
        }
        if (auto it = node.find("transform"); it != node.end()) {
            auto s = ctx.EnterKey("transform");
            if (!it->is_object()) {
                ctx.Error("expected an object, got " + Detail::Describe(*it));
                return;
            }
            Transform& t = obj.transform();
            for (auto f = it->begin(); f != it->end(); ++f) {
                auto fs = ctx.EnterKey(f.key());
                // The parts are independent: {"position": [1, 2, 3]} on an instance moves it and
                // keeps the rotation and scale of the template. Rotation is given in Euler
                // degrees.
                if (f.key() == "position") FieldCodec<Vector3>::Read(t._localPosition, f.value(), ctx);
                else if (f.key() == "rotation") FieldCodec<Quaternion>::Read(t._localRotation, f.value(), ctx);
                else if (f.key() == "scale") FieldCodec<Vector3>::Read(t._localScale, f.value(), ctx);
                else ctx.Error("unknown transform key '" + f.key() + "' (position, rotation, scale)");
            }
            // The codecs wrote the local fields directly, so the transform has to be marked by
            // hand.
            t._dirty = true;
        }
    }

    std::unique_ptr<GameObject> BuildObject(const json& node, LoadContext& ctx, int depth) {
        static constexpr std::string_view keys[] = {"name", "active", "layer", "tag", "transform", "components", "children"};
        // Unknown keys are reported but do not stop the build, so that one run can also show the
        // faults further down in the object.
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::find(std::begin(keys), std::end(keys), it.key()) == std::end(keys)) {
                auto s = ctx.EnterKey(it.key());
                ctx.Error("unknown key '" + it.key() + "' of an object");
            }
        auto obj = std::make_unique<GameObject>(_scene, "GameObject");
        // In a template file only the first object built here meets both conditions: later ones
        // find the root set, and objects of a scene find the scene's list. It must happen before
        // the components are read, because ReadRefSpec refuses a reference while both are null.
        if (!ctx.root && !ctx.sceneRoots) ctx.root = obj.get();  // the template's own root
        ApplyPlacement(*obj, node, ctx);

        if (auto it = node.find("components"); it != node.end()) {
            auto s = ctx.EnterKey("components");
            if (!it->is_array()) {
                ctx.Error("expected a list, got " + Detail::Describe(*it));
            } else {
                obj->_components.reserve(obj->_components.size() + it->size());
                for (size_t i = 0; i < it->size(); ++i) {
                    auto cs = ctx.Enter(i);
                    AddComponentFrom(*obj, (*it)[i], ctx);
                }
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            auto s = ctx.EnterKey("children");
            if (!it->is_array()) {
                ctx.Error("expected a list, got " + Detail::Describe(*it));
            } else {
                obj->transform()._children.reserve(it->size());
                for (size_t i = 0; i < it->size(); ++i) {
                    auto cs = ctx.Enter(i);
                    // Depth is passed on unchanged, as it counts nested template files and not
                    // levels of children. A child that could not be built is skipped.
                    if (auto child = BuildNode((*it)[i], ctx, depth)) Attach(*obj, std::move(child));
                }
            }
        }
        return obj;
    }

    // The child's link to its parent is set first, because `child` is empty after the move. From
    // then on the parent's transform owns the child.
    static void Attach(GameObject& parent, std::unique_ptr<GameObject> child) {
        child->transform()._parent = &parent.transform();
        parent.transform()._children.push_back(std::move(child));
    }

    void AddComponentFrom(GameObject& obj, const json& entry, LoadContext& ctx) {
        // find is asked only of an object. For other kinds end() merely fills the variable, and
        // the test below stops at is_object before looking at it.
        const auto typeAt = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeAt == entry.end() || !typeAt->is_string()) {
            ctx.Error("a component is an object with a string \"type\"");
            return;
        }
        const std::string& typeName = typeAt->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type || type->kind != TypeKind::Component) {
            auto s = ctx.EnterKey("type");
            ctx.Error("unknown component type '" + typeName + "'");
            return;
        }
        if (!type->create || type->type == std::type_index(typeid(Transform))) {
            auto s = ctx.EnterKey("type");
            ctx.Error("component type '" + typeName + "' cannot be added (abstract, or every object has one)");
            return;
        }
        // The registry hands out a plain Object. Ownership is released only after the cast has
        // succeeded; until then `made` would delete the object on an early return.
        std::unique_ptr<Object> made = type->create();
        auto* comp = dynamic_cast<Component*>(made.get());
        if (!comp) return;
        made.release();
        Component& c = obj.AddComponent(std::unique_ptr<Component>(comp));
        if (auto it = entry.find("enabled"); it != entry.end()) {
            auto s = ctx.EnterKey("enabled");
            bool enabled = true;
            FieldCodec<bool>::Read(enabled, *it, ctx);
            c._enabled = enabled;
        }
        // "type" and "enabled" were dealt with above and are not fields, so they are reserved to
        // keep them from being reported as unknown.
        ReadFields(c, *type, entry, ctx, {"type", "enabled"});
        // Recorded, not run: an instance around this object may still override its fields. The
        // place is taken now because the scopes that spell the path close as the build moves on.
        if (type->validate) _validations.push_back({&c, type, ctx.Here()});
    }

    // Lays this node's placement and then its overrides over a freshly built template. The
    // template is read with a context for its own file, while `ctx` belongs to the file that holds
    // the instance; messages about overrides therefore name the outer file, and what they defer
    // runs with the outer file's list.
    std::unique_ptr<GameObject> BuildInstance(const json& node, LoadContext& ctx, int depth) {
        static constexpr std::string_view keys[] = {"template", "name", "active", "layer", "tag", "transform", "overrides"};
        for (auto it = node.begin(); it != node.end(); ++it)
            if (std::find(std::begin(keys), std::end(keys), it.key()) == std::end(keys)) {
                auto s = ctx.EnterKey(it.key());
                ctx.Error("unknown key '" + it.key() + "' of a template instance");
            }
        const json& nameNode = node["template"];
        if (!nameNode.is_string()) {
            auto s = ctx.EnterKey("template");
            ctx.Error("expected a template name, got " + Detail::Describe(nameNode));
            return nullptr;
        }
        size_t before = _errors.size();
        // Checks recorded from this index on belong to components of this instance, including
        // those of templates nested in it.
        const size_t firstValidation = _validations.size();
        auto obj = BuildTemplateFile(nameNode.get<std::string>(), depth + 1);
        if (!obj) {
            if (_errors.size() == before) ctx.Error("template '" + nameNode.get<std::string>() + "' could not be built");
            else {
                auto s = ctx.EnterKey("template");
                ctx.Error("template '" + nameNode.get<std::string>() + "' could not be built");
            }
            return nullptr;
        }
        ApplyPlacement(*obj, node, ctx);
        if (auto it = node.find("overrides"); it != node.end()) {
            auto s = ctx.EnterKey("overrides");
            if (!it->is_array()) {
                ctx.Error("expected a list, got " + Detail::Describe(*it));
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    auto os = ctx.Enter(i);
                    ApplyOverride(*obj, (*it)[i], ctx);
                }
            }
        }
        // Only checks that have no place yet are marked, which makes the innermost instance the
        // one named. Say A holds an instance of B, B one of C, both with overrides: C's components
        // are marked with the place in B as soon as C is done, and the later pass for A marks only
        // B's own components.
        if (node.contains("overrides"))
            for (size_t i = firstValidation; i < _validations.size(); ++i)
                if (_validations[i].instance.empty()) _validations[i].instance = ctx.File() + ": " + ctx.Path();
        return obj;
    }

    // {"path": "Child", "component": "Type", "fields": {...}} or {"path": "Child", "active": false}
    void ApplyOverride(GameObject& instance, const json& o, LoadContext& ctx) {
        if (!o.is_object()) {
            ctx.Error("an override is an object with \"path\" and \"component\" and \"fields\", or \"active\"");
            return;
        }
        std::string path;
        if (auto it = o.find("path"); it != o.end()) {
            if (!it->is_string()) {
                auto s = ctx.EnterKey("path");
                ctx.Error("expected a child path (a string), got " + Detail::Describe(*it));
                return;
            }
            path = it->get<std::string>();
        }
        Transform* t = instance.transform().Find(path);
        if (!t) {
            auto s = ctx.EnterKey("path");
            ctx.Error("no object at path '" + path + "' in the template instance");
            return;
        }
        // A stray key is reported, yet the rest of the override is still applied, so that its
        // other faults show up too.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& k = it.key();
            if (k != "path" && k != "component" && k != "fields" && k != "active") {
                auto s = ctx.EnterKey(k);
                ctx.Error("unknown key '" + k + "' of an override");
            }
        }
        if (auto it = o.find("active"); it != o.end()) {
            auto s = ctx.EnterKey("active");
            bool active = true;
            FieldCodec<bool>::Read(active, *it, ctx);
            t->gameObject()._activeSelf = active;
        }
        // An override that only switches `active` ends here. Naming one of "component" and
        // "fields" without the other is a fault, caught next.
        if (!o.contains("component") && !o.contains("fields")) return;
        if (!o.contains("component") || !o["component"].is_string() || !o.contains("fields") || !o["fields"].is_object()) {
            ctx.Error("an override of fields needs a string \"component\" and an object \"fields\"");
            return;
        }
        std::string typeName = o["component"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        Component* c = type ? Detail::FindComponentByType(t->gameObject(), *type) : nullptr;
        if (!c) {
            auto s = ctx.EnterKey("component");
            ctx.Error("'" + path + "' has no component '" + typeName + "'");
            return;
        }
        auto s = ctx.EnterKey("fields");
        // Changes the component in place, and fields not listed keep the template's values. No new
        // check is recorded: the one noted when the component was added will see the new values.
        // Nothing is reserved, so "enabled" in here is looked up as a field like any other name.
        ReadFields(*c, *type, o["fields"], ctx, {});
    }

    Scene& _scene;
    std::vector<std::string>& _errors;
    std::vector<PendingValidation> _validations;
    std::vector<std::shared_ptr<const json>> _held;
};

namespace {

// `shared`: the one cached, authored instance; otherwise a fresh instance read again from the file, which
// is never cached (its references to other assets still load the shared ones).
std::shared_ptr<Asset> LoadAssetImpl(std::string_view name, std::vector<std::string>& errors, bool shared = true) {
    Caches& c = C();
    if (shared)
        if (auto it = c.assets.find(name); it != c.assets.end()) return it->second;
    if (!SafeName(name)) {
        errors.push_back("asset name '" + std::string(name) + "' is not a plain content name");
        return nullptr;
    }
    std::string file = FileOf("assets", name);
    auto doc = ReadJson(file, errors);
    if (!doc) return nullptr;
    std::vector<std::function<void()>> deferred;
    // The context is given neither a root nor scene roots. ReadRefSpec therefore refuses a
    // reference to an object inside an asset, which belongs to no tree.
    LoadContext ctx(file, errors, deferred);
    if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
        ctx.Error("an asset is an object with a string \"type\"");
        return nullptr;
    }
    std::string typeName = (*doc)["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || type->kind != TypeKind::Asset || !type->create) {
        auto s = ctx.EnterKey("type");
        ctx.Error("unknown asset type '" + typeName + "'");
        return nullptr;
    }
    std::unique_ptr<Object> made = type->create();
    auto* raw = dynamic_cast<Asset*>(made.get());
    if (!raw) return nullptr;
    made.release();
    std::shared_ptr<Asset> asset(raw);
    asset->SetName(std::string(name));
    // Cached before its fields load, so assets may refer to each other.
    if (shared) c.assets.emplace(std::string(name), asset);
    size_t before = errors.size();
    ReadFields(*asset, *type, *doc, ctx, {"type"});
    // Deferred work goes before the asset's own check, so that validate sees the finished fields.
    for (auto& d : deferred) d();
    if (type->validate) type->validate(*asset, ctx);
    // An asset with faults is taken out of the cache again and not returned. A broken reference to
    // another asset is reported through the same list, so it makes this asset fail as well.
    if (errors.size() != before) {
        if (shared) c.assets.erase(c.assets.find(name));
        return nullptr;
    }
    return asset;
}

// The list is moved into the exception, so the caller's vector must not be relied on after a
// throw.
void ThrowIfErrors(std::vector<std::string>& errors) {
    if (!errors.empty()) throw ContentError(std::move(errors));
}

std::shared_ptr<Asset> LoadAssetOrThrow(std::string_view name, bool shared) {
    std::vector<std::string> errors;
    auto a = LoadAssetImpl(name, errors, shared);
    ThrowIfErrors(errors);
    // Covers a null result that came without a message, as when the created object turns out not
    // to be an Asset.
    if (!a) throw ContentError({FileOf("assets", name) + ": could not be loaded"});
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

ContentError::ContentError(std::vector<std::string> errors)
    : FatalError([&] {
          // The text is put together from the parameter because bases are initialised before
          // members: at this point `_errors` does not exist, and the move into it comes later.
          // Messages are joined by line breaks, and an empty list still gives a readable text.
          std::string msg;
          for (size_t i = 0; i < errors.size(); ++i) msg += (i ? "\n" : "") + errors[i];
          return msg.empty() ? std::string("content error") : msg;
      }()),
      _errors(std::move(errors)) {}

// The file name sits behind a shared pointer, so a Place can take it along without copying the
// text and keep it after the context is gone. The two lists are borrowed and must outlive the
// context.
LoadContext::LoadContext(std::string file, std::vector<std::string>& errors, std::vector<std::function<void()>>& deferred)
    : _file(std::make_shared<const std::string>(std::move(file))), _errors(&errors), _deferred(&deferred) {
    _path.reserve(16);   // deeper than any content nests: one allocation per context
}

// Takes up a recorded place, so that a message written long after the build carries the same file
// and path as one written during it.
LoadContext::LoadContext(const Place& place, std::vector<std::string>& errors, std::vector<std::function<void()>>& deferred)
    : _file(place._file), _path(place._path), _errors(&errors), _deferred(&deferred) {}

// Spelt out only for messages and for what must outlive the build (a template reference's origin).
std::string LoadContext::Spell(const std::vector<Segment>& path) {
    // Key "components", index 2 and key "speed" give "/components/2/speed"; a path without
    // segments gives "/".
    std::string p;
    for (const auto& s : path) {
        if (s.kind == Segment::Kind::Index) {
            p += '/';
            p += std::to_string(s.index);
            continue;
        }
        const std::string_view text = s.kind == Segment::Kind::View ? s.view : std::string_view(s.owned);
        if (text.empty() || text.front() != '/') p += '/';  // a recorded path re-entered as one segment has its own
        p += text;
    }
    return p.empty() ? "/" : p;
}

std::string LoadContext::Path() const { return Spell(_path); }

// Copies the segments, since the context goes on changing its own. Segments that are views still
// point into the parsed document, so whoever keeps the Place must keep the document too.
LoadContext::Place LoadContext::Here() const {
    Place place;
    place._file = _file;
    place._path = _path;
    return place;
}

std::string LoadContext::Place::Describe() const { return (_file ? *_file : std::string()) + ": " + Spell(_path); }

// Gives "file: /path: message", with the path as it is at the moment of the call. This is why
// callers enter the scope of a key before they report a fault in it.
void LoadContext::Error(const std::string& message) { _errors->push_back(*_file + ": " + Path() + ": " + message); }

// With a root, the path is looked up from that root and scene roots are not consulted. Otherwise
// "Player/Arm/Hand" is split into "Player" and "Arm/Hand", and the rest is searched below each
// root named Player until one has it, so a second root of the same name still gets its turn.
// Returns nullptr when nothing matches.
GameObject* LoadContext::Resolve(GameObject* root, const std::vector<GameObject*>* sceneRoots, const std::string& path) {
    if (root) {
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    if (sceneRoots) {
        std::string_view p = path;
        std::string_view first = p.substr(0, p.find('/'));
        std::string_view rest = first.size() < p.size() ? p.substr(first.size() + 1) : std::string_view();
        for (GameObject* r : *sceneRoots)
            if (r->Name() == first)
                if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

namespace Detail {

// Worded to follow "got" in a message. The three number kinds of the parser read alike, because
// the difference means nothing to someone writing JSON.
std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::number_float:
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a number";
        default: return "an unsupported value";
    }
}

// On failure `out` is left untouched, and ReadFloat and ReadFloats keep to the same rule: a field
// with a bad value holds on to its former one.
bool ReadNumber(const json& j, double& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, got " + Describe(j));
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadFloat(const json& j, float& out, LoadContext& ctx) {
    double d = 0;
    if (!ReadNumber(j, d, ctx)) return false;
    // Beyond a float's range the value would silently become infinity.
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        ctx.Error("the number " + j.dump() + " is beyond the range of a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Reads exactly `count` numbers, or none. `count` must not exceed 4, the room in `values`. They
// are gathered there and copied at the end only if each one fits, so a bad list cannot leave a
// half-changed vector. Callers pass the address of the first component and rely on the others
// following it in memory.
void ReadFloats(const json& j, float* out, size_t count, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != count || !std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); })) {
        ctx.Error(std::string("expected ") + what + ", got " + (j.is_array() ? "a list of " + std::to_string(j.size()) + " values" : Describe(j)));
        return;
    }
    float values[4] = {};
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        // Every position, scale and colour of a template comes through here: the element's path is entered
        // only to name a number that does not fit.
        if (const double d = j[i].get<double>(); std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
            values[i] = static_cast<float>(d);
            continue;
        }
        auto s = ctx.Enter(i);
        // ReadFloat repeats the range test in order to word the message; the loop then goes on, so
        // a second number that does not fit is named too.
        ok = ReadFloat(j[i], values[i], ctx) && ok;
    }
    if (ok) std::copy(values, values + count, out);
}

// Compares the exact dynamic type, so the name of a base type does not find a component derived
// from it. If the object has several of the type, the first living one is taken.
Component* FindComponentByType(GameObject& obj, const TypeInfo& type) {
    for (const auto& c : obj.Components())
        if (c->IsAlive() && std::type_index(typeid(*c)) == type.type) return c.get();
    return nullptr;
}

std::shared_ptr<Asset> LoadAssetRef(const json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string() || j.size() != 1) {
        ctx.Error("expected {\"asset\": \"name\"}, got " + Describe(j));
        return nullptr;
    }
    std::string name = j["asset"].get<std::string>();
    // The asset's own faults are gathered apart and appended, indented, below the message about
    // the reference. The reader first sees where the reference stands and then why it failed.
    std::vector<std::string> inner;
    auto a = LoadAssetImpl(name, inner);
    if (!a) {
        ctx.Error("broken reference: asset '" + name + "' could not be loaded");
        for (auto& e : inner) ctx.Errors().push_back("  " + e);
    }
    return a;
}

// Checks a template reference without building the template. Normally the files are read for the
// component types on the root, and at least one must satisfy `rootIsA`. With RootCheck::WhenBuilt
// only the presence of the file is tested, unless ValidateAll is running, which asks for the full
// check. `name` is filled in as soon as the JSON has the right shape, even if a later test fails.
bool CheckTemplateRef(const json& j, LoadContext& ctx, std::string& name, const std::function<bool(const TypeInfo&)>& rootIsA,
                      const std::type_info& wanted, RootCheck check) {
    if (!j.is_object() || !j.contains("template") || !j["template"].is_string() || j.size() != 1) {
        ctx.Error("expected {\"template\": \"name\"}, got " + Describe(j));
        return false;
    }
    name = j["template"].get<std::string>();
    std::vector<std::string> inner;
    // Whether the file is there, without reading it, when the root is left to the build.
    const bool presenceOnly = check == RootCheck::WhenBuilt && !C().validating;
    std::vector<const TypeInfo*> types;
    if (!presenceOnly) types = Content::TemplateRootTypes(name, inner);
    else if (!SafeName(name)) inner.push_back("template name '" + name + "' is not a plain content name");
    else if (!Content::HasTemplate(name)) inner.push_back(FileOf("templates", name) + ": file not found");
    if (!inner.empty()) {
        ctx.Error("broken reference: template '" + name + "' could not be read");
        for (auto& e : inner) ctx.Errors().push_back("  " + e);
        return false;
    }
    if (presenceOnly) return true;
    if (std::none_of(types.begin(), types.end(), [&](const TypeInfo* t) { return rootIsA(*t); })) {
        ctx.Error("template '" + name + "' has no " + DemangledName(wanted) + " on its root object");
        return false;
    }
    return true;
}

// Takes the reference apart but does not look for the object, which may not be built yet. Without
// "component", out.component stays as the caller passed it in; a name that is given must be a
// registered component type.
bool ReadRefSpec(const json& j, LoadContext& ctx, RefTarget& out) {
    if (!j.is_object() || !j.contains("path") || !j["path"].is_string()) {
        ctx.Error("expected {\"path\": \"Child/Grandchild\", \"component\": \"Type\"}, got " + Describe(j));
        return false;
    }
    if (!ctx.root && !ctx.sceneRoots) {
        ctx.Error("a scene reference cannot be used here (only inside templates and scenes)");
        return false;
    }
    out.path = j["path"].get<std::string>();
    if (auto it = j.find("component"); it != j.end()) {
        if (!it->is_string()) {
            ctx.Error("\"component\" must be a type name");
            return false;
        }
        out.component = TypeRegistry::Instance().Find(it->get<std::string>());
        if (!out.component || out.component->kind != TypeKind::Component) {
            ctx.Error("unknown component type '" + it->get<std::string>() + "'");
            return false;
        }
    }
    return true;
}

}  // namespace Detail

// ---- codecs of plain values ----

void FieldCodec<bool>::Read(bool& v, const json& j, LoadContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else ctx.Error("expected true or false, got " + Detail::Describe(j));
}

// Goes through a double, which holds each 32-bit integer exactly. So 3.0 is accepted as 3, while
// 3.5 is refused because it differs from its truncated value.
void FieldCodec<int>::Read(int& v, const json& j, LoadContext& ctx) {
    double d = 0;
    if (!Detail::ReadNumber(j, d, ctx)) return;
    // The range first: converting a double beyond it to an integer is undefined.
    if (d < -2147483648.0 || d > 2147483647.0 || d != std::trunc(d)) {
        ctx.Error("expected a whole number, got " + j.dump());
        return;
    }
    v = static_cast<int>(d);
}

// Does not go through a double, which is exact for whole numbers only up to 2^53; the price is
// that 3.0 is refused here. The parser keeps non-negative integers as unsigned, and one above the
// signed maximum would change its value in the conversion, hence the test.
void FieldCodec<int64_t>::Read(int64_t& v, const json& j, LoadContext& ctx) {
    const bool fits = !j.is_number_unsigned() || j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (j.is_number_integer() && fits) v = j.get<int64_t>();
    else ctx.Error("expected a whole number, got " + (j.is_number() ? j.dump() : Detail::Describe(j)));
}

void FieldCodec<float>::Read(float& v, const json& j, LoadContext& ctx) { Detail::ReadFloat(j, v, ctx); }

void FieldCodec<double>::Read(double& v, const json& j, LoadContext& ctx) { Detail::ReadNumber(j, v, ctx); }

void FieldCodec<std::string>::Read(std::string& v, const json& j, LoadContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else ctx.Error("expected a string, got " + Detail::Describe(j));
}

void FieldCodec<Vector2>::Read(Vector2& v, const json& j, LoadContext& ctx) { Detail::ReadFloats(j, &v.x, 2, ctx, "[x, y]"); }
void FieldCodec<Vector3>::Read(Vector3& v, const json& j, LoadContext& ctx) { Detail::ReadFloats(j, &v.x, 3, ctx, "[x, y, z]"); }
void FieldCodec<Vector4>::Read(Vector4& v, const json& j, LoadContext& ctx) { Detail::ReadFloats(j, &v.x, 4, ctx, "[x, y, z, w]"); }

void FieldCodec<Quaternion>::Read(Quaternion& v, const json& j, LoadContext& ctx) {
    Vector3 e{0.0f};
    // ReadFloats returns nothing, so a longer error list is the sign that it failed. In that case
    // the rotation is left as it was.
    size_t before = ctx.Errors().size();
    Detail::ReadFloats(j, &e.x, 3, ctx, "Euler degrees [x, y, z]");
    if (ctx.Errors().size() == before) v = Math::Euler(e);
}

void FieldCodec<Color>::Read(Color& v, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [](char ch) -> int {
            if (ch >= '0' && ch <= '9') return ch - '0';
            if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so "#RRGGBB" gives an opaque colour.
            float parts[4] = {0, 0, 0, 1};
            bool ok = true;
            // Steps over the digit pairs after '#'. For "#FF8000", of size 7, i is 0, 2 and 4, and
            // the parts become 255, 128 and 0 divided by 255. Both permitted sizes are odd, so i +
            // 1 < size also keeps s[i + 2] within the string.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                else parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = Color(parts[0], parts[1], parts[2], parts[3]);
                return;
            }
        }
        ctx.Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"" + s + "\"");
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three numbers leave alpha at 1. Unlike the digits of the text form, numbers in a list
        // are taken as they are and not limited to 0..1.
        float parts[4] = {0, 0, 0, 1};
        size_t before = ctx.Errors().size();
        Detail::ReadFloats(j, parts, j.size(), ctx, "[r, g, b, a]");
        if (ctx.Errors().size() == before) v = Color(parts[0], parts[1], parts[2], parts[3]);
        return;
    }
    ctx.Error("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got " + Detail::Describe(j));
}

// ---- Content ----

void Content::SetRoot(const fs::path& root) {
    Caches& c = C();
    c.root = root;
    // What was read from the old folder must go, because names are the cache keys and the same
    // name may mean another file now. Documents and assets still held elsewhere live on through
    // their shared pointers.
    c.files.clear();
    c.assets.clear();
    c.project.reset();
    c.buildOrder.clear();
    c.layers = {};
    c.projectErrors.clear();
    c.projectLoaded = false;
}

const fs::path& Content::Root() { return C().root; }

// Makes the next load read the disk again. For an asset file the asset built from it has to go as
// well, or LoadAssetImpl would keep returning it. Those who already hold the asset keep the old
// instance.
void Content::Forget(std::string_view relativeFile) {
    Caches& c = C();
    if (auto it = c.files.find(relativeFile); it != c.files.end()) c.files.erase(it);
    constexpr std::string_view folder = "assets/", extension = ".json";
    if (relativeFile.starts_with(folder) && relativeFile.ends_with(extension)) {
        // For "assets/fx/smoke.json", 20 - 7 - 5 = 8 characters from position 7 give "fx/smoke",
        // the name under which the asset is cached.
        const std::string_view name = relativeFile.substr(folder.size(), relativeFile.size() - folder.size() - extension.size());
        if (auto it = c.assets.find(name); it != c.assets.end()) c.assets.erase(it);
    }
}

void Content::ForgetTemplate(std::string_view name) { Forget(FileOf("templates", name)); }

// Ends a round. A file last read in round 5 survives the call that ends round 5 (5 < 5 is false)
// and is dropped by the one that ends round 6, unless it was read again in between. Built assets
// are not affected.
void Content::ForgetIdleFiles() {
    Caches& c = C();
    std::erase_if(c.files, [&c](const auto& entry) { return entry.second.lastRound < c.round; });
    ++c.round;
}

fs::path Content::DefaultRoot() {
    std::error_code ec;
    // Searches upwards from the program's own location, so the result does not depend on the
    // directory it was started from. If the link cannot be read or no folder above has
    // content/project.json, the source folder fixed at build time is used, or else the working
    // directory.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // build/<preset>/bin/orvane -> <repo>/content
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::is_regular_file(p / "content" / "project.json", ec)) return p / "content";
    }
#ifdef ORVANE_SOURCE_DIR
    return fs::path(ORVANE_SOURCE_DIR) / "content";
#else
    return fs::current_path(ec) / "content";
#endif
}

// The name is checked before the disk is asked. Neither the cache nor the contents are looked at,
// so true means only that the file is there, not that it can be built.
bool Content::HasTemplate(std::string_view name) {
    std::error_code ec;
    return SafeName(name) && fs::is_regular_file(C().root / FileOf("templates", name), ec);
}

bool Content::HasAsset(std::string_view name) {
    std::error_code ec;
    return SafeName(name) && fs::is_regular_file(C().root / FileOf("assets", name), ec);
}

bool Content::HasScene(std::string_view name) {
    std::error_code ec;
    return SafeName(name) && fs::is_regular_file(C().root / FileOf("scenes", name), ec);
}

std::vector<std::string> Content::TemplateNames() { return ListFolder("templates"); }
std::vector<std::string> Content::AssetNames() { return ListFolder("assets"); }
std::vector<std::string> Content::SceneNames() { return ListFolder("scenes"); }

// Returns a complete tree or throws; after a fault the tree is discarded with the exception.
// Validation belongs before the builder's end, because the builder holds the documents to which
// the recorded paths point.
std::unique_ptr<GameObject> Content::BuildTemplate(Scene& scene, std::string_view name) {
    std::vector<std::string> errors;
    ContentBuilder b(scene, errors);
    auto obj = b.BuildTemplateFile(name, 0);
    // Skipped after a fault, since the checks would then judge components that were only partly
    // read and add misleading messages.
    if (errors.empty()) b.RunValidation();
    ThrowIfErrors(errors);
    if (!obj) throw ContentError({"template '" + std::string(name) + "' could not be built"});
    return obj;
}

// Takes the same course as BuildTemplate, but an empty result is no fault: a scene with an empty
// "objects" list is valid.
std::vector<std::unique_ptr<GameObject>> Content::BuildScene(Scene& scene, std::string_view name) {
    std::vector<std::string> errors;
    ContentBuilder b(scene, errors);
    auto roots = b.BuildSceneFile(name);
    if (errors.empty()) b.RunValidation();
    ThrowIfErrors(errors);
    return roots;
}

std::shared_ptr<Asset> Content::LoadAssetAny(std::string_view name) { return LoadAssetOrThrow(name, true); }

// Builds a new instance on each call and leaves the cached one alone, so the caller may change its
// fields.
std::shared_ptr<Asset> Content::CopyAssetAny(std::string_view name) { return LoadAssetOrThrow(name, false); }

void Content::ThrowWrongAssetType(std::string_view name, const std::string& wanted) {
    throw ContentError({FileOf("assets", name) + ": /type: the asset is not a " + wanted});
}

// Learns the component types of a template's root from the JSON alone, creating no objects. If the
// root is itself an instance, the search goes on in the template it names: with A an instance of
// B, the types come from B's file. Names the registry does not know are passed over here and left
// for the build to report.
std::vector<const TypeInfo*> Content::TemplateRootTypes(std::string_view name, std::vector<std::string>& errors) {
    std::vector<const TypeInfo*> out;
    std::string current(name);
    for (int depth = 0; depth <= kMaxNesting; ++depth) {
        if (!SafeName(current)) {
            errors.push_back("template name '" + current + "' is not a plain content name");
            return out;
        }
        auto doc = ReadJson(FileOf("templates", current), errors);
        if (!doc) return out;
        if (!doc->is_object()) {
            errors.push_back(FileOf("templates", current) + ": /: expected an object");
            return out;
        }
        if (auto it = doc->find("components"); it != doc->end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    if (const TypeInfo* t = TypeRegistry::Instance().Find(c["type"].get<std::string>())) out.push_back(t);
        if (auto it = doc->find("template"); it != doc->end() && it->is_string()) {
            current = it->get<std::string>();
            continue;
        }
        return out;
    }
    // Reached only when the chain is longer than the limit, as when A names B and B names A.
    errors.push_back(FileOf("templates", name) + ": templates nest too deep");
    return out;
}

// Reads project.json on the first call and keeps the outcome. Faults do not throw here but are
// kept for ProjectErrors. The other getters call this first because it fills the build order and
// layers they return.
const json& Content::ProjectSettings() {
    Caches& c = C();
    if (!c.projectLoaded) {
        c.projectLoaded = true;
        std::vector<std::string>& errors = c.projectErrors;
        auto doc = ReadJson("project.json", errors);
        std::vector<std::function<void()>> none;
        LoadContext ctx("project.json", errors, none);
        if (doc && !doc->is_object()) ctx.Error("expected an object with \"scenes\", got " + Detail::Describe(*doc));
        // A missing or misshapen file is stood in for by an empty object, so the code below and
        // later lookups need no null test.
        c.project = std::make_unique<json>(doc && doc->is_object() ? *doc : json::object());
        for (auto it = c.project->begin(); it != c.project->end(); ++it) {
            auto s = ctx.EnterKey(it.key());
            if (it.key() == "scenes" || it.key() == "layers" || it.key() == "ignoreLayerCollisions") continue;
            if (it.key() != "productName" && it.key() != "version") ctx.Error("unknown key '" + it.key() + "' of the project");
            else if (!it->is_string()) ctx.Error("expected a string, got " + Detail::Describe(*it));
        }
        Layers::Read(*c.project, ctx, c.layers);
        // The build order: a list of names of scene files.
        auto scenesAt = ctx.EnterKey("scenes");
        auto it = c.project->find("scenes");
        if (it != c.project->end() && !it->is_array()) {
            ctx.Error("expected a list of scene names, got " + Detail::Describe(*it));
        } else if (it != c.project->end()) {
            for (size_t i = 0; i < it->size(); ++i) {
                auto s = ctx.Enter(i);
                const json& entry = (*it)[i];
                if (!entry.is_string()) {
                    ctx.Error("expected a scene name, got " + Detail::Describe(entry));
                    continue;
                }
                // The name is entered even if its scene is missing, so one absent file does not
                // shift the positions of the scenes after it.
                c.buildOrder.push_back(entry.get<std::string>());
                if (!HasScene(c.buildOrder.back())) ctx.Error("no scene '" + c.buildOrder.back() + "'");
            }
        }
        // Asked only if nothing else was reported: a missing file or a bad list already has its
        // own message.
        if (doc && c.buildOrder.empty() && errors.empty()) ctx.Error("the build order lists no scene");
    }
    return *c.project;
}

const std::vector<std::string>& Content::ProjectErrors() {
    ProjectSettings();
    return C().projectErrors;
}

const std::vector<std::string>& Content::BuildOrder() {
    ProjectSettings();
    return C().buildOrder;
}

const ProjectLayers& Content::ProjectLayerSettings() {
    ProjectSettings();
    return C().layers;
}

// A missing key and a value that is no string both give the fallback; the wrong kind was already
// reported when the settings were read.
std::string Content::ProjectString(std::string_view key, std::string_view fallback) {
    const json& p = ProjectSettings();
    auto it = p.find(std::string(key));
    return it != p.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

std::vector<std::string> Content::ValidateAll() {
    std::vector<std::string> errors;
    // A guard object, so that the flag is lowered on the way out even if something throws. While
    // it is up, CheckTemplateRef also checks the root of references it would otherwise leave to
    // the build.
    struct Validating {
        Validating() { C().validating = true; }
        ~Validating() { C().validating = false; }
    } validating;
    Scene scratch;  // built trees are never adopted: no hook runs
    Scene* previous = Scene::Current();
    // Assets that load well stay cached, ready for the templates and scenes that refer to them
    // below.
    for (const auto& name : AssetNames()) LoadAssetImpl(name, errors);
    for (const auto& name : TemplateNames()) {
        ContentBuilder b(scratch, errors);
        // The list is shared by the whole run, so only its growth tells whether this template
        // failed. Testing for an empty list would let one early fault suppress the checks of
        // everything after it.
        size_t before = errors.size();
        auto obj = b.BuildTemplateFile(name, 0);
        if (errors.size() == before) b.RunValidation();
    }
    for (const auto& name : SceneNames()) {
        ContentBuilder b(scratch, errors);
        size_t before = errors.size();
        auto roots = b.BuildSceneFile(name);
        if (errors.size() == before) b.RunValidation();
    }
    for (const auto& e : ProjectErrors()) errors.push_back(e);
    Scene::SetCurrent(previous);
    // Duplicates arise when one broken asset is referenced from several places.
    std::vector<std::string> unique;
    // Keeps the first of each message in its place, so the report stays in the order of assets,
    // templates, scenes and project.
    for (auto& e : errors)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(e);
    return unique;
}

}  // namespace Engine
