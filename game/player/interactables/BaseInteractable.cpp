/*
 * Connects the detectors' enter and exit events and the game state to virtual handlers that do
 * nothing here, so a subclass overrides only what it reacts to. Awake makes the connections;
 * RemoveAllListener cuts them on destruction, when the level finishes, or earlier if a subclass
 * asks. Nothing here connects them again after that.
 */
#include "game/player/interactables/BaseInteractable.hpp"

#include "engine/content/Registration.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace OrvaneGame::InGame::Interactable {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;

void BaseInteractable::Fields(Engine::FieldVisitor& v) {
    v.Field("playerDetector", &BaseInteractable::playerDetector);
    v.Field("handDetector", &BaseInteractable::handDetector);
}

void BaseInteractable::Awake() { AddListeners(); }

void BaseInteractable::OnDestroy() { RemoveAllListener(); }

// Either detector may be unset; its pair of events is then left out and the rest still connects.
void BaseInteractable::AddListeners() {
    if (PlayerDetector* d = playerDetector.Get()) {
        _playerEnter = d->TriggerEnter.Add([this](PlayerManager& p) { PlayerTriggerEnter(p); });
        _playerExit = d->TriggerExit.Add([this](PlayerManager& p) { PlayerTriggerExit(p); });
    }
    if (HandDetector* d = handDetector.Get()) {
        _handEnter = d->TriggerEnter.Add([this](Hand& h) { HandTriggerEnter(h); });
        _handExit = d->TriggerExit.Add([this](Hand& h) { HandTriggerExit(h); });
    }
    if (auto* handler = GameStateHandler::Instance())
        _gameStateConnection = handler->OnGameStateChanged.Add([this](GameState s) { FireOnGameStateChange(s); });
}

// The handlers capture this, so the connections must be cut before the object is gone. OnDestroy
// calls it again after an early stop, so an override has to stand running twice.
void BaseInteractable::RemoveAllListener() {
    _stopped = true;
    _gameStateConnection.Disconnect();
    _playerEnter.Disconnect();
    _playerExit.Disconnect();
    _handEnter.Disconnect();
    _handExit.Disconnect();
}

// Looks on this same object and only sets the reference: the detector is heard only if
// AddListeners runs afterwards.
void BaseInteractable::FindHandDetector() { handDetector.Reset(GetComponent<HandDetector>()); }

void BaseInteractable::FindPlayerDetector() { playerDetector.Reset(GetComponent<PlayerDetector>()); }

void BaseInteractable::FireOnGameStateChange(GameState state) {
    if (state != GameState::Finished) return;
    // Listening ends first, so GameStateFinished already finds StoppedListening() true.
    RemoveAllListener();
    GameStateFinished();
}

void BaseInteractable::PlayerTriggerEnter(PlayerManager&) {}
void BaseInteractable::PlayerTriggerExit(PlayerManager&) {}
void BaseInteractable::HandTriggerEnter(Hand&) {}
void BaseInteractable::HandTriggerExit(Hand&) {}
void BaseInteractable::GameStateFinished() {}

}  // namespace OrvaneGame::InGame::Interactable
