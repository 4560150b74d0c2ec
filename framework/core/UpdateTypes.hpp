// Which engine loop drives a component, and when a component initialises itself.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace OrvaneCore::Utility {

// Zero is Normal, not Empty, so a value-initialised field means the normal loop; Empty has to be
// chosen explicitly.
enum class UpdateType : int32_t { Empty = -1, Normal = 0, Fixed = 1, Late = 2 };
// Here zero is Awake, which a value-initialised field therefore selects.
enum class InitType : int32_t { Awake = 0, Enable = 1, Start = 2, Manually = 3 };

}  // namespace OrvaneCore::Utility

// Placed outside the namespace, hence the full qualification. A new enumerator needs its own entry
// here to get a name.
ORVANE_ENUM_NAMES(OrvaneCore::Utility::UpdateType, {OrvaneCore::Utility::UpdateType::Empty, "Empty"},
                  {OrvaneCore::Utility::UpdateType::Normal, "Normal"}, {OrvaneCore::Utility::UpdateType::Fixed, "Fixed"},
                  {OrvaneCore::Utility::UpdateType::Late, "Late"})
ORVANE_ENUM_NAMES(OrvaneCore::Utility::InitType, {OrvaneCore::Utility::InitType::Awake, "Awake"},
                  {OrvaneCore::Utility::InitType::Enable, "Enable"}, {OrvaneCore::Utility::InitType::Start, "Start"},
                  {OrvaneCore::Utility::InitType::Manually, "Manually"})
