// The arm template of each arm level. Levels without an entry fall back to level 1 (up to 20) or level 20
// (above), so the catalog must hold both: a content error otherwise. An arm's template is read when an arm
// of its level is first built, as hands are.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace Game::Scripts::InGame::ArmSystem {

class Arm;

struct ArmLevelData {
    Engine::TemplateRef<Arm, Engine::RootCheck::WhenBuilt> armTemplate;
};

class ArmCatalog final : public Engine::Asset {
public:
    static constexpr int LowFallbackLevel = 1;
    static constexpr int HighFallbackLevel = 20;

    static void Fields(Engine::FieldVisitor& v);   // armLevelDataDict
    void OnValidate(Engine::LoadContext& ctx);

    // The entry of `level`, else of its fallback level; nullptr when neither exists.
    const ArmLevelData* GetArm(int level) const;

    Orvane::Variable::SerializedDictionary<int, ArmLevelData> armLevelDataDict;
};

}  // namespace Game::Scripts::InGame::ArmSystem
