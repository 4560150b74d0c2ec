// The hole a slap digs, by hand level: one dictionary for the plain ground and one for breakable planes.
// Levels without an entry fall back to fixed keys (ground: 0, 10 and -2; planes: 0 and 10), so a catalog
// missing one of those is a content error.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Game::Scripts::InGame::Player {

class VoxHole;

class HoleCatalog final : public Engine::Asset {
public:
    using Dict = Orvane::Variable::SerializedDictionary<int, Engine::TemplateRef<VoxHole>>;

    static void Fields(Engine::FieldVisitor& v);   // voxHoleTemplateDict, voxHoleSpecialTemplateDict
    void OnValidate(Engine::LoadContext& ctx);

    // The entry of `level`; when missing: 11 and above use 10, -2 to 10 use 0, -3 and below use -2.
    // nullptr when the fallback is missing too (a catalog that passed validation always has it).
    const Engine::TemplateRef<VoxHole>* GetHoleTemplate(int level) const;
    // The entry of the plane dictionary; when missing: up to 10 use 0, above 10 use 10.
    const Engine::TemplateRef<VoxHole>* GetSpecialTemplate(int level) const;

    Dict voxHoleTemplateDict;
    Dict voxHoleSpecialTemplateDict;
};

}  // namespace Game::Scripts::InGame::Player
