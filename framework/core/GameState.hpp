// The phase the game is in.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace OrvaneCore::Managers {

// Numbers the game's phases explicitly, so reordering the lines changes no value. GameStarted is
// -1, the state GameStateHandler begins in, and a zero-initialised GameState is Init.
enum class GameState : int32_t {
    GameStarted = -1,
    Init = 0,
    InGame = 1,
    Paused = 2,
    Bonus = 3,
    Finished = 4,
    Store = 5,
    SimulationInGame = 6,
};

}  // namespace OrvaneCore::Managers

// Ties each phase to its text name; a new phase needs its pair here as well.
ORVANE_ENUM_NAMES(OrvaneCore::Managers::GameState, {OrvaneCore::Managers::GameState::GameStarted, "GameStarted"},
                  {OrvaneCore::Managers::GameState::Init, "Init"}, {OrvaneCore::Managers::GameState::InGame, "InGame"},
                  {OrvaneCore::Managers::GameState::Paused, "Paused"}, {OrvaneCore::Managers::GameState::Bonus, "Bonus"},
                  {OrvaneCore::Managers::GameState::Finished, "Finished"}, {OrvaneCore::Managers::GameState::Store, "Store"},
                  {OrvaneCore::Managers::GameState::SimulationInGame, "SimulationInGame"})
