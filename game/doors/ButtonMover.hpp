// How a door on a moving platform lends its mover to its ground button: the button starts it at once (a
// button that stops its platform) or at the first press, and stops it at the press. The doors that own a
// button all wire their mover this one way.
#pragma once
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class GameObject;
}
namespace OrvaneCore::CoreMechanics::StandardMechanics {
class Mover;
}
namespace Game::Scripts::InGame::Utility {
class GroundButton;
}

namespace Game::Scripts::InGame::Player {

class ButtonMover {
public:
    // Hands the mover of `door` (when it has one) to `button` and follows the button's start and stop; then
    // lets the button take up its mover in any case.
    void Bind(Engine::GameObject& door, Utility::GroundButton* button);

private:
    Engine::Ref<OrvaneCore::CoreMechanics::StandardMechanics::Mover> _mover;
    Engine::Connection _moverStart, _moverStop;
};

}  // namespace Game::Scripts::InGame::Player
