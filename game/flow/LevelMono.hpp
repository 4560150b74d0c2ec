// Base of the level object: reports the level's win or fail to the game manager, and remembers that it
// did, so that nothing on the road ends the same level a second time.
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

    // True once the level's win or fail has been reported.
    bool HasEnded() const { return _ended; }

private:
    bool _ended = false;
};

}  // namespace OrvaneGame::Managers
