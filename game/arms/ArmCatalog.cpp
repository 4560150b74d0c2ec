/*
 * Loads the table from arm level to arm template and answers lookups in it. While content is read,
 * the codec turns each JSON entry into an ArmLevelData and reports mistakes to the load context
 * under the key they occur at. OnValidate then checks the two fallback levels, because GetArm
 * leans on them for levels the table lacks.
 */
#include "game/arms/ArmCatalog.hpp"

#include "engine/content/Registration.hpp"
#include "game/arms/Arm.hpp"

// {"armTemplate": {"template": "arms/Arm1"}}
template <>
struct Engine::FieldCodec<Game::Scripts::InGame::ArmSystem::ArmLevelData> {
    using Data = Game::Scripts::InGame::ArmSystem::ArmLevelData;
    static std::string TypeName() { return "arm level data"; }
    // Starts from a blank entry, so nothing of an earlier value survives a failed read. Errors
    // inside an object do not stop the loop: a misspelt key is reported both as the missing
    // "armTemplate" and as an unknown key.
    static void Read(Data& v, const nlohmann::json& j, LoadContext& ctx) {
        v = Data{};
        if (!j.is_object()) {
            ctx.Error("expected {\"armTemplate\": {\"template\": \"name\"}}, got " + Detail::Describe(j));
            return;
        }
        if (!j.contains("armTemplate")) ctx.Error("an arm level needs \"armTemplate\"");
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "armTemplate") FieldCodec<decltype(v.armTemplate)>::Read(v.armTemplate, *it, ctx);
            else ctx.Error("unknown key '" + it.key() + "' of an arm level (armTemplate)");
        }
    }
};

#include "framework/helpers/SerializedDictionaryCodec.hpp"

namespace Game::Scripts::InGame::ArmSystem {

ORVANE_REGISTER_ASSET(ArmCatalog)

void ArmCatalog::Fields(Engine::FieldVisitor& v) { v.Field("armLevelDataDict", &ArmCatalog::armLevelDataDict); }

void ArmCatalog::OnValidate(Engine::LoadContext& ctx) {
    auto s = ctx.Enter("armLevelDataDict");
    for (int key : {LowFallbackLevel, HighFallbackLevel}) {
        const ArmLevelData* data = armLevelDataDict.Find(key);
        if (!data) ctx.Error("has no arm level " + std::to_string(key) + ": missing levels fall back to it");
        else if (data->armTemplate.IsEmpty()) ctx.Error("arm level " + std::to_string(key) + " has no arm template");
    }
}

const ArmLevelData* ArmCatalog::GetArm(int level) const {
    if (const ArmLevelData* d = armLevelDataDict.Find(level)) return d;
    // Without entries of their own, level 7 gets level 1's and level 35 gets level 20's.
    return armLevelDataDict.Find(level <= HighFallbackLevel ? LowFallbackLevel : HighFallbackLevel);
}

}  // namespace Game::Scripts::InGame::ArmSystem
