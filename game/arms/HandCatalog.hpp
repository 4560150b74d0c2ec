// The hand of each hand level: its template and damage. Levels without an entry fall back to level 1
// (up to 20) or level 20 (above), so the catalog is expected to hold both. A hand's template is read when
// a hand of its level is first built, not when the catalog loads: a start builds only the hands of the
// level it plays.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace Game::Scripts::InGame::HandSystem {

class Hand;

struct HandData {
    float damage = 5.0f;
    Engine::TemplateRef<Hand, Engine::RootCheck::WhenBuilt> handTemplate;
};

class HandCatalog final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // handDataDict
    void OnValidate(Engine::LoadContext& ctx);

    // Where a level without an entry looks: 1 up to 20, 20 above.
    static int FallbackLevel(int level) { return level <= 20 ? 1 : 20; }
    // The entry of `level`, else of its fallback level; nullptr when neither exists.
    const HandData* GetHandData(int level) const;

    Orvane::Variable::SerializedDictionary<int, HandData> handDataDict;
};

}  // namespace Game::Scripts::InGame::HandSystem
