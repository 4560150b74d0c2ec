/*
 * Maps a kind of floor plane to its material, with the Tile entry standing in for kinds that have
 * none; validation insists on that entry for this reason.
 */
#include "game/arms/BreakableMaterialCatalog.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/MaterialField.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

ORVANE_REGISTER_ASSET(BreakableMaterialCatalog)

void BreakableMaterialCatalog::Fields(Engine::FieldVisitor& v) {
    v.Field("planeTypeMaterialDict", &BreakableMaterialCatalog::planeTypeMaterialDict);
}

void BreakableMaterialCatalog::OnValidate(Engine::LoadContext& ctx) {
    if (planeTypeMaterialDict.ContainsKey(Player::PlaneType::Tile)) return;
    auto s = ctx.Enter("planeTypeMaterialDict");
    ctx.Error("has no Tile material: kinds without an entry fall back to it");
}

const Engine::Material* BreakableMaterialCatalog::GetPlaneMaterial(Player::PlaneType planeType) const {
    // The pointer refers to the material held in the table, so callers that want to change the
    // material must copy it first.
    if (const Engine::Material* m = planeTypeMaterialDict.Find(planeType)) return m;
    return planeTypeMaterialDict.Find(Player::PlaneType::Tile);
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
