// The in-game bar of how far the run has come: it fills from where the figure started the level to the
// start of the bonus section. It shows only while the figure runs the road (hidden in the menu before the
// first tap, in the bonus section and after the level ends).
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class GameObject;
class LoadContext;
namespace UI {
class Image;
}
}  // namespace Engine
namespace OrvaneGame::InGame {
class Level;
}
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace OrvaneGame::LevelEnd {

class RunProgressBar final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // bar, fill
    void OnValidate(Engine::LoadContext& ctx);

    void LateUpdate() override;

    // In [0, 1]: the share of the road behind the figure.
    float Progress() const { return _progress; }

    Engine::Ref<Engine::GameObject> bar;   // shown while running; must not be this component's own object
    Engine::Ref<Engine::UI::Image> fill;   // its fill amount is the progress

private:
    Engine::Ref<InGame::Level> _level;
    Engine::Ref<Player::PlayerManager> _player;
    float _startZ = 0.0f;
    float _endZ = 0.0f;
    bool _hasEnd = false;
    float _progress = 0.0f;
};

}  // namespace OrvaneGame::LevelEnd
