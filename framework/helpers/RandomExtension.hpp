// Random numbers and enum values drawn from Engine::Random, so that a seeded run draws the same values.
#pragma once
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "engine/content/EnumNames.hpp"
#include "engine/services/Random.hpp"

class RandomExtension {
public:
    // currentNumber = a random int in [v1, v2), or [v1, v2] when isIncludeV2 (v2 may be INT_MAX).
    static void OvGetRandomInt(int& currentNumber, int v1, int v2, bool isIncludeV2);
    // currentNumber = a random float in [v1, v2], both ends possible.
    static void OvGetRandomFloat(float& currentNumber, float v1, float v2);

    // The E whose numeric value is a random position in [0, number of names E declares): picked by position,
    // not among the declared values. E's names are its Engine::EnumNames table.
    template <Engine::NamedEnum E>
    static E OvGetRandomEnum() {
        return OvGetRandomEnum<E>(std::size(Engine::EnumNames<E>::values));
    }
    template <class E>
        requires std::is_enum_v<E>
    static E OvGetRandomEnum(std::size_t nameCount) {
        return static_cast<E>(Engine::Random::Range(0, static_cast<int>(nameCount)));
    }
};
