// A hand colour (material) per hand level, with the hand catalog's fallback: level 1 for levels up to 20
// without an entry, level 20 above.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/render/Material.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
}

namespace Game::Scripts::InGame::HandSystem {

class HandColorCatalog final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // colorDict

    // nullptr when neither the level nor its fallback has an entry.
    const Engine::Material* GetHandColor(int level) const;

    Orvane::Variable::SerializedDictionary<int, Engine::Material> colorDict;
};

}  // namespace Game::Scripts::InGame::HandSystem
