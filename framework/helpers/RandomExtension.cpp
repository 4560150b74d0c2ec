#include "framework/helpers/RandomExtension.hpp"

#include <cstdint>
#include <limits>

void RandomExtension::OvGetRandomInt(int& currentNumber, int v1, int v2, bool isIncludeV2) {
    constexpr int intMax = std::numeric_limits<int>::max();
    if (!isIncludeV2 || v2 < intMax) {
        currentNumber = Engine::Random::Range(v1, v2 + (isIncludeV2 ? 1 : 0));
    } else if (v1 > std::numeric_limits<int>::min()) {
        // v2 + 1 would overflow: draw the same span shifted down by one.
        currentNumber = Engine::Random::Range(v1 - 1, v2) + 1;
    } else {
        // Every int is possible.
        currentNumber = static_cast<int>(static_cast<uint32_t>(Engine::Random::NextBits()));
    }
}

void RandomExtension::OvGetRandomFloat(float& currentNumber, float v1, float v2) {
    currentNumber = Engine::Random::Range(v1, v2);
}
