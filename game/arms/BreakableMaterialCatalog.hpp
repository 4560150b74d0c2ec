// The look of each kind of breakable floor plane. Kinds without an entry look like the plain ground (Tile),
// so a catalog without a Tile entry is a content error.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/render/Material.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "game/arms/PlaneType.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Game::Scripts::InGame::HandLevelSystem {

class BreakableMaterialCatalog final : public Engine::Asset {
public:
    using MaterialTable = Orvane::Variable::SerializedDictionary<Player::PlaneType, Engine::Material>;

    static void Fields(Engine::FieldVisitor& v);   // planeTypeMaterialDict
    void OnValidate(Engine::LoadContext& ctx);

    // The material of `planeType`, else Tile's; nullptr only for a catalog that failed validation.
    const Engine::Material* GetPlaneMaterial(Player::PlaneType planeType) const;

    MaterialTable planeTypeMaterialDict;
};

}  // namespace Game::Scripts::InGame::HandLevelSystem
