// The named eases that mechanics and content refer to, with a name table so designer data can name them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/content/EnumNames.hpp"

namespace OrvaneCore::CoreMechanics {

enum class CoreEaseType : int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InElastic = 22,
    OutElastic = 23,
    InOutElastic = 24,
    InBack = 25,
    OutBack = 26,
    InOutBack = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
    Flash = 31,
    InFlash = 32,
    OutFlash = 33,
    InOutFlash = 34,
    Default = 35,
};

// {value, "Name"} in value order: entry i holds the member whose value is i.
inline constexpr std::array<std::pair<CoreEaseType, const char*>, 36> CoreEaseTypeNames{{
    {CoreEaseType::Linear, "Linear"},
    {CoreEaseType::InSine, "InSine"},
    {CoreEaseType::OutSine, "OutSine"},
    {CoreEaseType::InOutSine, "InOutSine"},
    {CoreEaseType::InQuad, "InQuad"},
    {CoreEaseType::OutQuad, "OutQuad"},
    {CoreEaseType::InOutQuad, "InOutQuad"},
    {CoreEaseType::InCubic, "InCubic"},
    {CoreEaseType::OutCubic, "OutCubic"},
    {CoreEaseType::InOutCubic, "InOutCubic"},
    {CoreEaseType::InQuart, "InQuart"},
    {CoreEaseType::OutQuart, "OutQuart"},
    {CoreEaseType::InOutQuart, "InOutQuart"},
    {CoreEaseType::InQuint, "InQuint"},
    {CoreEaseType::OutQuint, "OutQuint"},
    {CoreEaseType::InOutQuint, "InOutQuint"},
    {CoreEaseType::InExpo, "InExpo"},
    {CoreEaseType::OutExpo, "OutExpo"},
    {CoreEaseType::InOutExpo, "InOutExpo"},
    {CoreEaseType::InCirc, "InCirc"},
    {CoreEaseType::OutCirc, "OutCirc"},
    {CoreEaseType::InOutCirc, "InOutCirc"},
    {CoreEaseType::InElastic, "InElastic"},
    {CoreEaseType::OutElastic, "OutElastic"},
    {CoreEaseType::InOutElastic, "InOutElastic"},
    {CoreEaseType::InBack, "InBack"},
    {CoreEaseType::OutBack, "OutBack"},
    {CoreEaseType::InOutBack, "InOutBack"},
    {CoreEaseType::InBounce, "InBounce"},
    {CoreEaseType::OutBounce, "OutBounce"},
    {CoreEaseType::InOutBounce, "InOutBounce"},
    {CoreEaseType::Flash, "Flash"},
    {CoreEaseType::InFlash, "InFlash"},
    {CoreEaseType::OutFlash, "OutFlash"},
    {CoreEaseType::InOutFlash, "InOutFlash"},
    {CoreEaseType::Default, "Default"},
}};

constexpr bool IsDefined(CoreEaseType type) {
    const auto v = static_cast<int32_t>(type);
    return v >= 0 && v < static_cast<int32_t>(CoreEaseTypeNames.size());
}

// Exact, case-sensitive match against the member names.
std::optional<CoreEaseType> CoreEaseTypeFromName(std::string_view name);

// The member's name, or "Unknown" for a value outside the enumeration.
const char* ToString(CoreEaseType type);

}  // namespace OrvaneCore::CoreMechanics

// Lets designer fields of this type load by name.
template <>
struct Engine::EnumNames<OrvaneCore::CoreMechanics::CoreEaseType> {
    static constexpr bool defined = true;
    static constexpr const auto& values = OrvaneCore::CoreMechanics::CoreEaseTypeNames;
};
