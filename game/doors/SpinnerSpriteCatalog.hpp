// A picture per level (the hand-level slider shows the picture of the current level and of the next).
// Levels without an entry use level 1 (up to 20) or level 20 (above), so the catalog must hold both.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/ui/Sprite.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::InGame {

class SpinnerSpriteCatalog final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // spriteDict
    void OnValidate(Engine::LoadContext& ctx);

    // nullptr when neither the level nor its fallback has an entry.
    const Engine::UI::Sprite* GetSprite(int level) const;

    Orvane::Variable::SerializedDictionary<int, Engine::UI::Sprite> spriteDict;
};

}  // namespace OrvaneGame::InGame
