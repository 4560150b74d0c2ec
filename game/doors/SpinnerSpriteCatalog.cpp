/*
 * Finds the picture for a level, trying the level's own entry first and its fallback level second.
 */
#include "game/doors/SpinnerSpriteCatalog.hpp"

#include "engine/content/Registration.hpp"
#include "engine/ui/SpriteField.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/doors/CatalogFallbacks.hpp"

namespace OrvaneGame::InGame {

ORVANE_REGISTER_ASSET(SpinnerSpriteCatalog)

void SpinnerSpriteCatalog::Fields(Engine::FieldVisitor& v) { v.Field("spriteDict", &SpinnerSpriteCatalog::spriteDict); }

void SpinnerSpriteCatalog::OnValidate(Engine::LoadContext& ctx) {
    // GetSprite relies on levels 1 and 20 to cover gaps, and the slider also asks for one level
    // beyond the current one, which may have no entry.
    Game::Scripts::InGame::HandLevelSystem::RequireFallbackKeys(spriteDict, {1, 20}, "spriteDict", ctx);
}

const Engine::UI::Sprite* SpinnerSpriteCatalog::GetSprite(int level) const {
    if (const Engine::UI::Sprite* s = spriteDict.Find(level)) return s;
    // The hand levels' own fallback: 1 up to 20, 20 above.
    return spriteDict.Find(Game::Scripts::InGame::HandSystem::HandCatalog::FallbackLevel(level));
}

}  // namespace OrvaneGame::InGame
