/*
 * Looks up the picture for a hand level and, when that level has no entry, the one for its
 * fallback level.
 */
#include "game/doors/HandLevelImageCatalog.hpp"

#include "engine/content/Registration.hpp"
#include "engine/ui/SpriteField.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/doors/CatalogFallbacks.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

ORVANE_REGISTER_ASSET(HandLevelImageCatalog)

void HandLevelImageCatalog::Fields(Engine::FieldVisitor& v) { v.Field("handSpriteDict", &HandLevelImageCatalog::handSpriteDict); }

// Levels 1 and 20 are demanded at load because GetHandLevelSprite leans on them for gaps; with the
// fallback missing too, it returns a null pointer.
void HandLevelImageCatalog::OnValidate(Engine::LoadContext& ctx) { RequireFallbackKeys(handSpriteDict, {1, 20}, "handSpriteDict", ctx); }

const Engine::UI::Sprite* HandLevelImageCatalog::GetHandLevelSprite(int level) const {
    if (const Engine::UI::Sprite* s = handSpriteDict.Find(level)) return s;
    return handSpriteDict.Find(HandSystem::HandCatalog::FallbackLevel(level));
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
