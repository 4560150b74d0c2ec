/*
 * Produces pseudo-random bits, integers and floats from one shared 128-bit state. The draws all go
 * through NextBits, which advances that state, so an extra draw anywhere shifts what later callers
 * get.
 */
#include "engine/services/Random.hpp"

namespace Engine {
namespace {
// xorshift128+ seeded through splitmix64.
Random::State g_state{{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull}};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    g_state.s[0] = SplitMix(x);
    g_state.s[1] = SplitMix(x);
    // An all-zero state would stay zero through the shifts and xors and give 0 for ever.
    if (g_state.s[0] == 0 && g_state.s[1] == 0) g_state.s[1] = 1;
}

uint64_t Random::NextBits() {
    uint64_t s1 = g_state.s[0];
    const uint64_t s0 = g_state.s[1];
    g_state.s[0] = s0;
    s1 ^= s1 << 23;
    g_state.s[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return g_state.s[1] + s0;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the difference of two ints can overflow an int. Range(3, 7) has a
    // span of 4 and gives 3 to 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextBits() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(static_cast<double>(NextBits() >> 40) / 16777215.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random::State Random::GetState() { return g_state; }
void Random::SetState(const State& s) { g_state = s; }

}  // namespace Engine
