// The named camera states the game switches between; each one has its own virtual camera, and content
// names the states by their member names ("Game", "Bonus", ...).
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace OrvaneCore::Managers {

// The numeric value is also the index of the state's camera among the rig's child cameras.
enum class OrvaneCameraState : int32_t {
    Preparing = 0,
    Start = 1,
    Game = 2,
    BeforeBonus = 3,
    Bonus = 4,
    Finish = 5,
    Special1 = 6,
    Special2 = 7,
    Special3 = 8,
};

}  // namespace OrvaneCore::Managers

ORVANE_ENUM_NAMES(OrvaneCore::Managers::OrvaneCameraState,
                  {OrvaneCore::Managers::OrvaneCameraState::Preparing, "Preparing"},
                  {OrvaneCore::Managers::OrvaneCameraState::Start, "Start"},
                  {OrvaneCore::Managers::OrvaneCameraState::Game, "Game"},
                  {OrvaneCore::Managers::OrvaneCameraState::BeforeBonus, "BeforeBonus"},
                  {OrvaneCore::Managers::OrvaneCameraState::Bonus, "Bonus"},
                  {OrvaneCore::Managers::OrvaneCameraState::Finish, "Finish"},
                  {OrvaneCore::Managers::OrvaneCameraState::Special1, "Special1"},
                  {OrvaneCore::Managers::OrvaneCameraState::Special2, "Special2"},
                  {OrvaneCore::Managers::OrvaneCameraState::Special3, "Special3"})
