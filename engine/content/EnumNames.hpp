// Names for enumerations, so that content can name enum values and logs can print them.
// Declare them at global scope, after the enum:
//   ORVANE_ENUM_NAMES(OrvaneCore::GameState, {OrvaneCore::GameState::Init, "Init"}, ...)
#pragma once
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && EnumNames<E>::defined;

template <NamedEnum E>
const char* EnumToString(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return "?";
}

template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (name == n) return v;
    return std::nullopt;
}

template <NamedEnum E>
bool EnumIsDefined(E value) {
    for (const auto& entry : EnumNames<E>::values)
        if (entry.first == value) return true;
    return false;
}

}  // namespace Engine

#define ORVANE_ENUM_NAMES(E, ...)                                        \
    template <>                                                          \
    struct Engine::EnumNames<E> {                                        \
        static constexpr bool defined = true;                            \
        static constexpr std::pair<E, const char*> values[] = {__VA_ARGS__}; \
    };
