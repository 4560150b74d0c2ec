// Writes a summary line for every level end: result, the level number the player saw, the index of the level
// played, the money total after it, the seconds of game time the run took (from its first tap) and where the
// figure was.
#pragma once
#include <functional>

#include "app/Summary.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace OrvaneCore::Managers {
class GameStateHandler;
}  // namespace OrvaneCore::Managers
namespace OrvaneGame::Managers {
class GameManager;
class LevelManager;
}  // namespace OrvaneGame::Managers

namespace App {

class LevelEndReporter {
public:
    explicit LevelEndReporter(Summary& summary) : _summary(summary) {}
    // Follows the current game scene's managers (they are replaced when the scene reloads).
    void Track();
    int LevelEnds() const { return _levelEnds; }

private:
    void Report();

    Summary& _summary;
    Engine::Ref<OrvaneGame::Managers::GameManager> _gm;
    Engine::Ref<OrvaneGame::Managers::LevelManager> _lm;
    Engine::Ref<OrvaneCore::Managers::GameStateHandler> _states;
    Engine::ConnectionList _connections;
    int _levelNumber = 0;
    int _levelIndex = 0;
    bool _won = false;
    double _runStart = -1.0;   // game time the current level's run began; negative before its first tap
    int _levelEnds = 0;
};

}  // namespace App
