// The mechanics' own choices of when they initialise, who ticks them, which engine loop drives them and how
// a path repeats. Their values are the mechanics' own and differ from OrvaneCore::Utility's enums.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace OrvaneCore::CoreMechanics {

enum class InitType : int32_t { Awake = 0, Enable = 1, Start = 2, Manually = 3 };
enum class ManageType : int32_t { Self = 0, Manager = 1 };
enum class UpdateType : int32_t { None = 0, Normal = 1, Fixed = 2, Late = 3 };
enum class RepeatType : int32_t { Loop = 0, Once = 1, Repeat = 2 };

}  // namespace OrvaneCore::CoreMechanics

ORVANE_ENUM_NAMES(OrvaneCore::CoreMechanics::InitType, {OrvaneCore::CoreMechanics::InitType::Awake, "Awake"},
                  {OrvaneCore::CoreMechanics::InitType::Enable, "Enable"},
                  {OrvaneCore::CoreMechanics::InitType::Start, "Start"},
                  {OrvaneCore::CoreMechanics::InitType::Manually, "Manually"})
ORVANE_ENUM_NAMES(OrvaneCore::CoreMechanics::ManageType, {OrvaneCore::CoreMechanics::ManageType::Self, "Self"},
                  {OrvaneCore::CoreMechanics::ManageType::Manager, "Manager"})
ORVANE_ENUM_NAMES(OrvaneCore::CoreMechanics::UpdateType, {OrvaneCore::CoreMechanics::UpdateType::None, "None"},
                  {OrvaneCore::CoreMechanics::UpdateType::Normal, "Normal"},
                  {OrvaneCore::CoreMechanics::UpdateType::Fixed, "Fixed"},
                  {OrvaneCore::CoreMechanics::UpdateType::Late, "Late"})
ORVANE_ENUM_NAMES(OrvaneCore::CoreMechanics::RepeatType, {OrvaneCore::CoreMechanics::RepeatType::Loop, "Loop"},
                  {OrvaneCore::CoreMechanics::RepeatType::Once, "Once"},
                  {OrvaneCore::CoreMechanics::RepeatType::Repeat, "Repeat"})
