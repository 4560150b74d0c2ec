/*
 * Converts eases to and from their names through one table, whose order is checked at compile
 * time.
 */
#include "framework/mechanics/CoreEaseType.hpp"

namespace OrvaneCore::CoreMechanics {

static_assert([] {
    for (std::size_t i = 0; i < CoreEaseTypeNames.size(); ++i)
        if (static_cast<std::size_t>(CoreEaseTypeNames[i].first) != i) return false;
    return true;
}(), "CoreEaseTypeNames must list the members in value order");

// Searches the table in order; a name without an entry gives nullopt.
std::optional<CoreEaseType> CoreEaseTypeFromName(std::string_view name) {
    for (const auto& [value, entryName] : CoreEaseTypeNames)
        if (name == entryName) return value;
    return std::nullopt;
}

// Indexes by value, so the range check must come first.
const char* ToString(CoreEaseType type) {
    return IsDefined(type) ? CoreEaseTypeNames[static_cast<std::size_t>(type)].second : "Unknown";
}

}  // namespace OrvaneCore::CoreMechanics
