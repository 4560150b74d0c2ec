// Base of the level object: reports the level's win or fail to the game manager.
#pragma once
#include "engine/core/Component.hpp"

namespace OrvaneGame::Managers {

class LevelMono : public Engine::Component {
public:
    void FireLevelWinStartedCase();
    void FireLevelWinEndedCase();
    void FireLevelFailStartedCase();
    void FireLevelFailEndedCase();
    void SetLastLevelCompleteValues();
};

}  // namespace OrvaneGame::Managers
