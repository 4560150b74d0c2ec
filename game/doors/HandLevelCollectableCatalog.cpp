/*
 * Loads the tables of what holes spill and answers lookups in them with fallbacks. The FieldCodec
 * specialization teaches the loader to read one CollectableList from JSON; it stands ahead of the
 * dictionary codec include and of Fields because a specialization must be declared before the
 * first use that would instantiate it. OnValidate checks the keys the lookups fall back on, and
 * the three getters then only read.
 */
#include "game/doors/HandLevelCollectableCatalog.hpp"

#include <cmath>

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "game/doors/HandLevelCollectable.hpp"

namespace Engine {

// {"handLevelCollectables": [{"template": "collectables/XpCube"}, …]}
template <>
struct FieldCodec<Game::Scripts::InGame::HandLevelSystem::CollectableList> {
    using Data = Game::Scripts::InGame::HandLevelSystem::CollectableList;
    static std::string TypeName() { return "collectable list"; }
    static void Read(Data& v, const nlohmann::json& j, LoadContext& ctx) {
        // Cleared first, so a failed read leaves an empty list and not the old entries.
        v = Data{};
        if (!j.is_object()) {
            ctx.Error("expected {\"handLevelCollectables\": [{\"template\": …}]}, got " + Detail::Describe(j));
            return;
        }
        // Walks the keys present instead of asking for the one expected, so a misspelt key is
        // reported. An object without the expected key is accepted and gives an empty list.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "handLevelCollectables") FieldCodec<decltype(v.handLevelCollectables)>::Read(v.handLevelCollectables, *it, ctx);
            else ctx.Error("unknown key '" + it.key() + "' of a collectable list (handLevelCollectables)");
        }
    }
};

}  // namespace Engine

#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "game/doors/CatalogFallbacks.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

ORVANE_REGISTER_ASSET(HandLevelCollectableCatalog)

void HandLevelCollectableCatalog::Fields(Engine::FieldVisitor& v) {
    v.Field("handLevelCollectableTemplateDict", &HandLevelCollectableCatalog::handLevelCollectableTemplateDict);
    v.Field("handCapacityCollectable", &HandLevelCollectableCatalog::handCapacityCollectable);
    v.Field("handCapacitySpecialCollectable", &HandLevelCollectableCatalog::handCapacitySpecialCollectable);
}

void HandLevelCollectableCatalog::OnValidate(Engine::LoadContext& ctx) {
    // The keys named here are the ones GetCollectableXP and ListFor turn to when an exact entry is
    // absent.
    RequireFallbackKeys(handLevelCollectableTemplateDict, {PlaneType::Tile}, "handLevelCollectableTemplateDict", ctx);
    RequireFallbackKeys(handCapacityCollectable, {1, 10}, "handCapacityCollectable", ctx);
    RequireFallbackKeys(handCapacitySpecialCollectable, {1, 10}, "handCapacitySpecialCollectable", ctx);
    auto scope = ctx.Enter("handLevelCollectableTemplateDict");
    // The test is written as the negation of what is allowed, so NaN and infinity are refused
    // along with negative values; 0 is accepted.
    for (const auto& [type, xp] : handLevelCollectableTemplateDict)
        if (!(std::isfinite(xp) && xp >= 0.0f))
            ctx.Error(std::string("the experience of a ") + Engine::EnumToString(type) + " pick-up must not be negative");
}

namespace {

// An exact entry wins over the fallback. Without one, 7 uses the list for 1 and 12 the list for
// 10; a count of 0 or below also falls to 1.
const CollectableList* ListFor(const Orvane::Variable::SerializedDictionary<int, CollectableList>& dict, int count) {
    if (const CollectableList* list = dict.Find(count)) return list;
    return dict.Find(count <= 10 ? 1 : 10);
}

}  // namespace

// Tests the pointer and not the number, so an entry of 0 is returned as it is and does not fall
// back to Tile.
float HandLevelCollectableCatalog::GetCollectableXP(PlaneType planeType) const {
    if (const float* xp = handLevelCollectableTemplateDict.Find(planeType)) return *xp;
    const float* tile = handLevelCollectableTemplateDict.Find(PlaneType::Tile);
    return tile ? *tile : 0.0f;
}

const CollectableList* HandLevelCollectableCatalog::GetCollectableList(int count) const {
    return ListFor(handCapacityCollectable, count);
}

const CollectableList* HandLevelCollectableCatalog::GetSpecialCollectableList(int count) const {
    return ListFor(handCapacitySpecialCollectable, count);
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
