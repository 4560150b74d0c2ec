/*
 * Looks up a material per hand level, sharing HandCatalog's fallback rule so that hands and
 * colours fall back alike.
 */
#include "game/arms/HandColorCatalog.hpp"

#include "engine/content/Registration.hpp"
#include "engine/render/MaterialField.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "game/arms/HandCatalog.hpp"

namespace Game::Scripts::InGame::HandSystem {

ORVANE_REGISTER_ASSET(HandColorCatalog)

void HandColorCatalog::Fields(Engine::FieldVisitor& v) { v.Field("colorDict", &HandColorCatalog::colorDict); }

const Engine::Material* HandColorCatalog::GetHandColor(int level) const {
    if (const Engine::Material* m = colorDict.Find(level)) return m;
    // Level 12 without an entry tries level 1; level 21 tries level 20.
    return colorDict.Find(HandCatalog::FallbackLevel(level));
}

}  // namespace Game::Scripts::InGame::HandSystem
