// Keeps the game's current phase and announces every real change of it.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "framework/core/GameState.hpp"

namespace OrvaneCore::Managers {

class GameStateHandler : public Engine::Component {
public:
    // The scene's handler: the cached one while it lives, else the first active one the scene has.
    static GameStateHandler* Instance();

    void ChangeGameState(GameState toState);

    GameState CurrentState() const { return _currentState; }
    void SetCurrentState(GameState s) { _currentState = s; }
    GameState PreviousState() const { return _previousState; }
    void SetPreviousState(GameState s) { _previousState = s; }

    // Raised after every real change, with the new state.
    Engine::EventList<GameState> OnGameStateChanged;

    void Awake() override;

private:
    static inline Engine::Ref<GameStateHandler> _instance;
    GameState _currentState = GameState::GameStarted;
    GameState _previousState = GameState::GameStarted;
};

}  // namespace OrvaneCore::Managers
