// What a level puts at the end of its road: on its first frame it builds the bonus section there, unless
// the remote switch turns the section off. The game has two names for it (LevelEndManager and
// LevelEndController); both are this.
#pragma once
#include "engine/content/TemplateRef.hpp"
#include "engine/core/Component.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::LevelEnd {

class LevelEndTypeDefault;

class LevelEndStarter : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // levelEndTypeDefault
    void OnValidate(Engine::LoadContext& ctx);

    void Start() override;

    // The section built, when it was.
    LevelEndTypeDefault* Section() const { return _section.Get(); }

    bool isDefaultBonus = true;
    Engine::TemplateRef<LevelEndTypeDefault> levelEndTypeDefault;

private:
    Engine::Ref<LevelEndTypeDefault> _section;
};

class LevelEndManager final : public LevelEndStarter {};

}  // namespace OrvaneGame::LevelEnd

namespace OrvaneGame::InGame::LevelSystems {

class LevelEndController final : public LevelEnd::LevelEndStarter {};

}  // namespace OrvaneGame::InGame::LevelSystems
