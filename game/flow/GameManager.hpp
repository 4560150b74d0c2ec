// Owns the save records and carries the game-wide start, win and fail events.
#pragma once
#include "engine/Events.hpp"
#include "framework/core/ManagerBase.hpp"

namespace OrvaneGame::Managers {

class GameManager : public OrvaneCore::Managers::ManagerBase {
public:
    void Construct() override;
    void OnDisable() override;

    // Raised by the bootstrap at the end of start-up.
    Engine::EventList<> OnGameInitialized;
};

}  // namespace OrvaneGame::Managers
