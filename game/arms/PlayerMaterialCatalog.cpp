/*
 * Finds the outside and inside material for a hand level, each in its own table, so one may come
 * from an exact entry while the other comes from a fallback. OnValidate reports tables that lack
 * the levels this lookup relies on.
 */
#include "game/arms/PlayerMaterialCatalog.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/MaterialField.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_ASSET(PlayerMaterialCatalog)

namespace {
// An exact entry wins; a miss at level 7 reads level 1, and a miss at level 14 reads level 10.
const Engine::Material* Lookup(const PlayerMaterialCatalog::MaterialTable& table, int level) {
    if (const Engine::Material* m = table.Find(level)) return m;
    return table.Find(PlayerMaterialCatalog::FallbackLevel(level));
}
}  // namespace

void PlayerMaterialCatalog::Fields(Engine::FieldVisitor& v) {
    v.Field("playerMaterialDict", &PlayerMaterialCatalog::playerMaterialDict);
    v.Field("playerMaterialInsideDict", &PlayerMaterialCatalog::playerMaterialInsideDict);
}

void PlayerMaterialCatalog::OnValidate(Engine::LoadContext& ctx) {
    const std::pair<const char*, const MaterialTable*> tables[] = {{"playerMaterialDict", &playerMaterialDict},
                                                                    {"playerMaterialInsideDict", &playerMaterialInsideDict}};
    for (const auto& [name, table] : tables) {
        auto s = ctx.Enter(name);
        // These come out as keys 1 and 10, asked of FallbackLevel so the check and the lookup
        // share one rule.
        for (int key : {FallbackLevel(1), FallbackLevel(11)})
            if (!table->ContainsKey(key)) ctx.Error("has no level " + std::to_string(key) + ": missing levels fall back to it");
    }
}

std::pair<const Engine::Material*, const Engine::Material*> PlayerMaterialCatalog::GetMaterialsOutsideInside(int level) const {
    return {Lookup(playerMaterialDict, level), Lookup(playerMaterialInsideDict, level)};
}

}  // namespace Game::Scripts::InGame::Utility
