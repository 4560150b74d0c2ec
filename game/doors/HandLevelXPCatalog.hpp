// The experience that fills each hand level. Levels without an entry use level 1 (up to 10) or level 10
// (above), so the catalog must hold both; every amount must be a positive number.
#pragma once
#include "engine/content/Asset.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Game::Scripts::InGame::HandLevelSystem {

class HandLevelXPCatalog final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // handLevelXPDict
    void OnValidate(Engine::LoadContext& ctx);

    // The experience that fills `level`; 0 when neither the level nor its fallback has an entry.
    float GetXP(int level) const;
    // The number of levels the catalog names: the hand level rises up to this one.
    int HandLevelCount() const { return static_cast<int>(handLevelXPDict.Count()); }

    Orvane::Variable::SerializedDictionary<int, float> handLevelXPDict;
};

}  // namespace Game::Scripts::InGame::HandLevelSystem
