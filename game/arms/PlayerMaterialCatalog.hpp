// The colours of the player's body by hand level: an outside and an inside material. Each dictionary falls
// back on its own, to level 1 below 11 and to level 10 from 11 on, so each must hold both.
#pragma once
#include <utility>

#include "engine/content/Asset.hpp"
#include "engine/render/Material.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace Game::Scripts::InGame::Utility {

class PlayerMaterialCatalog final : public Engine::Asset {
public:
    using MaterialTable = Orvane::Variable::SerializedDictionary<int, Engine::Material>;

    static void Fields(Engine::FieldVisitor& v);   // playerMaterialDict, playerMaterialInsideDict
    void OnValidate(Engine::LoadContext& ctx);

    // (outside, inside) for `level`, each from its own dictionary; nullptr where a dictionary has neither
    // the level nor its fallback.
    std::pair<const Engine::Material*, const Engine::Material*> GetMaterialsOutsideInside(int level) const;
    static int FallbackLevel(int level) { return level < 11 ? 1 : 10; }

    MaterialTable playerMaterialDict;
    MaterialTable playerMaterialInsideDict;
};

}  // namespace Game::Scripts::InGame::Utility
