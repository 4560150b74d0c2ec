/*
 * Connects a ground button's start and stop events to the mover on a door, so that the button
 * drives the platform.
 */
#include "game/doors/ButtonMover.hpp"

#include "engine/core/GameObject.hpp"
#include "framework/mechanics/Mover.hpp"
#include "game/arms/GroundButton.hpp"

namespace Game::Scripts::InGame::Player {

void ButtonMover::Bind(Engine::GameObject& door, Utility::GroundButton* button) {
    using OrvaneCore::CoreMechanics::StandardMechanics::Mover;
    _mover.Reset(door.GetComponent<Mover>());
    if (Mover* mover = _mover.Get(); mover && button) {
        button->SetMover(mover);
        button->InitMover();
        // A start that came before the handlers were added would be missed, so it is acted on
        // here.
        if (button->MoverStarted()) mover->InitManuel();
        _moverStart = button->OnMoverStart.Add([this] {
            // Fetched anew at each event, so a mover that is gone is skipped.
            if (Mover* m = _mover.Get()) m->InitManuel();
        });
        _moverStop = button->OnMoverStop.Add([this] {
            if (Mover* m = _mover.Get()) m->Stop();
        });
    }
    if (button) button->InitMover();
}

}  // namespace Game::Scripts::InGame::Player
