/*
 * Reads the table of hands per level from JSON, checks it at load and answers lookups. Each entry
 * goes through the FieldCodec specialization, which has to be declared before the dictionary codec
 * first uses it for HandData; that is why one include sits in the middle. Validation and
 * GetHandData both rest on FallbackLevel.
 */
#include "game/arms/HandCatalog.hpp"

#include <string>

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "game/arms/Hand.hpp"

namespace Engine {

// {"damage": 5, "handTemplate": {"template": "hands/Hand1"}}, both keys required.
template <>
struct FieldCodec<Game::Scripts::InGame::HandSystem::HandData> {
    static std::string TypeName() { return "hand data"; }
    static void Read(Game::Scripts::InGame::HandSystem::HandData& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"damage\": …, \"handTemplate\": {\"template\": …}}, got " + Detail::Describe(j));
            return;
        }
        // Each key is read inside its own context and errors do not end the loop, so one load can
        // report several mistakes.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto s = ctx.Enter(it.key());
            if (it.key() == "damage") FieldCodec<float>::Read(v.damage, it.value(), ctx);
            else if (it.key() == "handTemplate") FieldCodec<decltype(v.handTemplate)>::Read(v.handTemplate, it.value(), ctx);
            else ctx.Error("unknown key '" + it.key() + "' of hand data (damage, handTemplate)");
        }
        if (!j.contains("damage")) ctx.Error("hand data needs \"damage\"");
        if (!j.contains("handTemplate")) ctx.Error("hand data needs \"handTemplate\"");
    }
};

}  // namespace Engine

#include "framework/helpers/SerializedDictionaryCodec.hpp"

namespace Game::Scripts::InGame::HandSystem {

ORVANE_REGISTER_ASSET(HandCatalog)

void HandCatalog::Fields(Engine::FieldVisitor& v) { v.Field("handDataDict", &HandCatalog::handDataDict); }

void HandCatalog::OnValidate(Engine::LoadContext& ctx) {
    auto s = ctx.Enter("handDataDict");
    // These are the two values FallbackLevel can return.
    for (int key : {1, 20}) {
        const HandData* d = handDataDict.Find(key);
        if (!d) ctx.Error("no hand for level " + std::to_string(key) + ": levels without an entry fall back to it");
        else if (d->handTemplate.IsEmpty()) ctx.Error("the hand for level " + std::to_string(key) + " names no template");
    }
}

const HandData* HandCatalog::GetHandData(int level) const {
    if (const HandData* d = handDataDict.Find(level)) return d;
    // Level 7 without an entry gives the hand of level 1, level 25 that of level 20.
    return handDataDict.Find(FallbackLevel(level));
}

}  // namespace Game::Scripts::InGame::HandSystem
