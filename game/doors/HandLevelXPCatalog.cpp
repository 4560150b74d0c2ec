/*
 * Gives the experience needed to fill a hand level, with a stand-by amount for levels that have no
 * entry.
 */
#include "game/doors/HandLevelXPCatalog.hpp"

#include <cmath>
#include <string>

#include "engine/content/Registration.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "game/doors/CatalogFallbacks.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

ORVANE_REGISTER_ASSET(HandLevelXPCatalog)

void HandLevelXPCatalog::Fields(Engine::FieldVisitor& v) { v.Field("handLevelXPDict", &HandLevelXPCatalog::handLevelXPDict); }

void HandLevelXPCatalog::OnValidate(Engine::LoadContext& ctx) {
    RequireFallbackKeys(handLevelXPDict, {1, 10}, "handLevelXPDict", ctx);
    auto scope = ctx.Enter("handLevelXPDict");
    // Zero or less is refused because the slider counts any gain above the maximum as a full
    // level; isfinite also keeps out infinity, which could never be filled.
    for (const auto& [level, xp] : handLevelXPDict)
        if (!(std::isfinite(xp) && xp > 0.0f))
            ctx.Error("level " + std::to_string(level) + " must need a positive amount of experience");
}

float HandLevelXPCatalog::GetXP(int level) const {
    if (const float* xp = handLevelXPDict.Find(level)) return *xp;
    // Without entries of their own, level 7 takes the amount of level 1 and level 14 that of level
    // 10.
    const float* fallback = handLevelXPDict.Find(level <= 10 ? 1 : 10);
    return fallback ? *fallback : 0.0f;
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
