/*
 * Finds the scene's handler on demand and switches phases, ignoring a change to the current one.
 */
#include "framework/core/GameStateHandler.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(GameStateHandler)

GameStateHandler* GameStateHandler::Instance() {
    if (GameStateHandler* h = _instance.Get()) return h;
    Engine::Scene* scene = Engine::Scene::Current();
    GameStateHandler* found = scene ? scene->FindFirstObjectOfType<GameStateHandler>() : nullptr;
    // A failed search stores null, so the next call searches again.
    _instance.Reset(found);
    return found;
}

void GameStateHandler::Awake() { _instance.Reset(this); }

void GameStateHandler::ChangeGameState(GameState toState) {
    if (toState == _currentState) return;
    // Both fields are set before the event, so on InGame to Paused handlers already see
    // PreviousState as InGame.
    _previousState = _currentState;
    _currentState = toState;
    OnGameStateChanged.Raise(toState);
}

}  // namespace OrvaneCore::Managers
