// Base of everything on the road that the player or a hand can touch through a detector: zones, the mode
// switcher, obstacles, and the doors and collectables built on it. It wires its detectors to the trigger
// operations subclasses override, and stops reacting for good once the level is finished.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "framework/core/GameState.hpp"

namespace Engine {
class FieldVisitor;
}

namespace Game::Scripts::InGame::Utility {
class PlayerDetector;
class HandDetector;
}
namespace Game::Scripts::InGame::HandSystem {
class Hand;
}
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace OrvaneGame::InGame::Interactable {

class BaseInteractable : public Engine::Component {
public:
    using PlayerDetector = Game::Scripts::InGame::Utility::PlayerDetector;
    using HandDetector = Game::Scripts::InGame::Utility::HandDetector;
    using Hand = Game::Scripts::InGame::HandSystem::Hand;
    using PlayerManager = OrvaneGame::Player::PlayerManager;

    static void Fields(Engine::FieldVisitor& v);   // playerDetector, handDetector

    // Listening lasts from creation to destruction, whether or not the component is enabled meanwhile (a
    // zone switched off with the runner inside still hears the runner leave), and ends early, for good,
    // with RemoveAllListener (a finished level, a one-shot zone, an obstacle that has done its work).
    void Awake() override;
    void OnDestroy() override;

    virtual void RemoveAllListener();
    virtual void PlayerTriggerEnter(PlayerManager& player);
    virtual void PlayerTriggerExit(PlayerManager& player);
    virtual void HandTriggerEnter(Hand& hand);
    virtual void HandTriggerExit(Hand& bullet);
    virtual void GameStateFinished();

    void FindHandDetector();
    void FindPlayerDetector();
    void FireOnGameStateChange(OrvaneCore::Managers::GameState state);

    bool IsListening() const {
        return _gameStateConnection.Connected() || _playerEnter.Connected() || _handEnter.Connected();
    }
    bool StoppedListening() const { return _stopped; }

    Engine::Ref<PlayerDetector> playerDetector;
    Engine::Ref<HandDetector> handDetector;

protected:
    // Subclasses with listeners of their own connect them here (it runs once, when listening starts).
    virtual void AddListeners();

private:
    bool _stopped = false;
    Engine::Connection _gameStateConnection;
    Engine::Connection _playerEnter;
    Engine::Connection _playerExit;
    Engine::Connection _handEnter;
    Engine::Connection _handExit;
};

}  // namespace OrvaneGame::InGame::Interactable
