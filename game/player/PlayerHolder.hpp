// Puts the player into a level: the level template places a holder where the run starts, and the holder
// builds the player template under itself when it is created.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/content/TemplateRef.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneGame::Player {

class PlayerManager;

class PlayerHolder final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;

    Engine::TemplateRef<PlayerManager> playerParent;
};

}  // namespace OrvaneGame::Player
