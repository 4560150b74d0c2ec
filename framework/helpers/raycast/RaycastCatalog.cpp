/*
 * Reads, checks and indexes the named raycast settings. The codec fills an item from its JSON
 * object, OnValidate reports values that cannot be used, and Initialize prepares each item and
 * builds the index from name to list position. Find works through that index, so Initialize or
 * SyncDict must run first, and SyncDict again after the list or a name changes.
 */
#include "framework/helpers/raycast/RaycastCatalog.hpp"

#include <cmath>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/LayerMaskField.hpp"
#include "engine/content/Registration.hpp"

namespace Engine {

// {"name": "World", "layerMask": ["Default"], "sphereCastRadius": 1, "hitArrayCapacity": 16, "checkUI": true};
// only "name" is required.
template <>
struct FieldCodec<OrvaneCore::Essential::RaycastSystem::RaycastItem> {
    static std::string TypeName() { return "raycast item"; }
    static void Read(OrvaneCore::Essential::RaycastSystem::RaycastItem& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"name\": …, \"layerMask\": […], …}, got " + Detail::Describe(j));
            return;
        }
        // Keys left out leave their fields as they were; an unknown key is reported and reading
        // goes on with the rest.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto s = ctx.Enter(it.key());
            if (it.key() == "name") FieldCodec<std::string>::Read(v.name, it.value(), ctx);
            else if (it.key() == "layerMask") FieldCodec<LayerMask>::Read(v.layerMask, it.value(), ctx);
            else if (it.key() == "sphereCastRadius") FieldCodec<float>::Read(v.sphereCastRadius, it.value(), ctx);
            else if (it.key() == "hitArrayCapacity") FieldCodec<int>::Read(v.hitArrayCapacity, it.value(), ctx);
            else if (it.key() == "checkUI") FieldCodec<bool>::Read(v.checkUI, it.value(), ctx);
            else ctx.Error("unknown key '" + it.key() + "' of a raycast item (name, layerMask, sphereCastRadius, hitArrayCapacity, checkUI)");
        }
        if (!j.contains("name")) ctx.Error("a raycast item needs \"name\"");
    }
};

}  // namespace Engine

namespace OrvaneCore::Essential::RaycastSystem {

ORVANE_REGISTER_ASSET(RaycastCatalog)

void RaycastCatalog::Fields(Engine::FieldVisitor& v) { v.Field("raycastItemList", &RaycastCatalog::raycastItemList); }

void RaycastCatalog::OnValidate(Engine::LoadContext& ctx) {
    auto listScope = ctx.Enter("raycastItemList");
    for (size_t i = 0; i < raycastItemList.size(); ++i) {
        const RaycastItem& item = raycastItemList[i];
        auto itemScope = ctx.Enter(i);
        // Compares with earlier items only, so the first holder of a name passes: for A, B, A the
        // error falls on item 2 and names item 0.
        for (size_t k = 0; k < i; ++k)
            if (raycastItemList[k].name == item.name) {
                auto s = ctx.Enter("name");
                ctx.Error("the name '" + item.name + "' is already used by item " + std::to_string(k));
                break;
            }
        // Written as a negated test so that NaN is refused too; zero is allowed.
        if (!(std::isfinite(item.sphereCastRadius) && item.sphereCastRadius >= 0.0f)) {
            auto s = ctx.Enter("sphereCastRadius");
            ctx.Error("sphereCastRadius must be a finite number, not negative");
        }
        if (item.hitArrayCapacity < 1) {
            auto s = ctx.Enter("hitArrayCapacity");
            ctx.Error("hitArrayCapacity must be at least 1");
        }
    }
}

void RaycastCatalog::Initialize() {
    for (RaycastItem& item : raycastItemList) item.Initialize();
    SyncDict();
}

void RaycastCatalog::SyncDict() {
    // Starting from empty keeps renamed or removed items from leaving stale names behind.
    raycastItemDict.Clear();
    // Names are unique in checked content; of a name given twice at run time the first item keeps it.
    for (size_t i = 0; i < raycastItemList.size(); ++i) raycastItemDict.TryAdd(raycastItemList[i].name, i);
}

// Hands over only the name, so run-time changes to this object are not passed on.
std::shared_ptr<RaycastCatalog> RaycastCatalog::GetClone() const { return Engine::Content::CopyAsset<RaycastCatalog>(Name()); }

RaycastItem* RaycastCatalog::Find(const std::string& name) {
    const size_t* at = raycastItemDict.Find(name);
    // The range check covers an index older than a shortened list; the pointer leads to the stored
    // item itself, so edits through it change the catalog.
    return at && *at < raycastItemList.size() ? &raycastItemList[*at] : nullptr;
}

}  // namespace OrvaneCore::Essential::RaycastSystem
