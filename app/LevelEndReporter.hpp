// Writes a summary line for every level end: result, the level number the player saw, the index of the level
// played, the money total after it, the seconds of game time the run took (from its first tap) and where the
// figure was, the arms on the wheel and the slaps of the run so far, the columns the bonus section's
// hands broke with the money they paid, whether the level came from the random pool, the money the run earned
// in all and the upgrade levels it ran with.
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
    // The run's strength for a summary line: "arms" (arms on the live player's wheel, 0 without one),
    // "slaps" (slaps of the current level's run, 0 without a level), and "hand_level" and "hand_xp" (the
    // hand level and the experience towards the next, 0 without a hand-level manager).
    static void AddRunFields(nlohmann::ordered_json& line);
    // "upgrades": the level of every upgrade the upgrade manager holds, by name ({} without one).
    static void AddUpgradeLevels(nlohmann::ordered_json& line);
    // The process's memory now, in kB (-1 where the platform cannot tell): "resident_kb", "heap_live_kb" (heap
    // blocks in use) and "heap_held_kb" (heap the allocator holds, in use or free).
    static void AddMemoryFields(nlohmann::ordered_json& line);
    // The money the player holds now (0 without a game manager).
    static float Money();

private:
    void Report();

    Summary& _summary;
    Engine::Ref<OrvaneGame::Managers::GameManager> _gm;
    Engine::Ref<OrvaneGame::Managers::LevelManager> _lm;
    Engine::Ref<OrvaneCore::Managers::GameStateHandler> _states;
    Engine::ConnectionList _connections;
    int _levelNumber = 0;
    int _levelIndex = 0;
    bool _random = false;
    bool _won = false;
    double _runStart = -1.0;   // game time the current level's run began; negative before its first tap
    float _moneyAtStart = 0.0f;   // the money when the run began (when the level loaded, before its first tap)
    int _levelEnds = 0;
};

}  // namespace App
