// The engine's one seedable random generator. The same seed gives the same sequence on every platform:
// the generator and the conversions to int and float are our own, not the standard library's distributions.
#pragma once
#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);          // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float Value();                                          // [0, 1], both ends included
    static uint64_t NextBits();

    // Saves and restores the generator, so tests and tools can draw without disturbing a run.
    struct State { uint64_t s[2]; };
    static State GetState();
    static void SetState(const State& s);
};

}  // namespace Engine
