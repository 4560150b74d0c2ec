/*
 * Checks the random helpers for ints, floats and enums against the engine's generator. Exact
 * checks seed the generator, make a draw directly, seed it again and expect the helper to give the
 * same number; range checks collect many draws in a set and compare it with the values that may
 * occur. The generator's state is shared by the whole process, so the fixture saves it before a
 * test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/content/EnumNames.hpp"
#include "engine/services/Random.hpp"
#include "framework/helpers/RandomExtension.hpp"
#include "framework/mechanics/CoreEaseType.hpp"

namespace RandomExtensionTestEnums {
// Declared values with gaps: picks go by position, so values 0, 1 and 2 come out.
enum class Gappy { A = 0, B = 5, C = 9 };
}  // namespace RandomExtensionTestEnums

ORVANE_ENUM_NAMES(RandomExtensionTestEnums::Gappy, {RandomExtensionTestEnums::Gappy::A, "A"},
                  {RandomExtensionTestEnums::Gappy::B, "B"}, {RandomExtensionTestEnums::Gappy::C, "C"})

namespace {

class RandomExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { _saved = Engine::Random::GetState(); }
    void TearDown() override { Engine::Random::SetState(_saved); }

private:
    Engine::Random::State _saved{};
};

// Generator states whose next Value() is exactly 0 or exactly 1.
const Engine::Random::State NextIsZero{{0, 0}};
const Engine::Random::State NextIsOne{{0, 0x7FFFFF8000000000ull}};

}  // namespace

TEST_F(RandomExtensionTest, RandomIntFollowsTheSeedAndTheBounds) {
    Engine::Random::InitState(8);
    const int exclusive = Engine::Random::Range(3, 9);
    // An inclusive upper end of 9 is the same draw as an exclusive one of 10. Each draw moves the
    // generator on, so the helper calls below must come in this same order.
    const int inclusive = Engine::Random::Range(3, 10);
    Engine::Random::InitState(8);
    int n = 0;
    RandomExtension::OvGetRandomInt(n, 3, 9, false);
    EXPECT_EQ(n, exclusive);
    RandomExtension::OvGetRandomInt(n, 3, 9, true);
    EXPECT_EQ(n, inclusive);

    std::set<int> without, with;
    // With a fixed seed the 500 rounds give the same numbers on every run, so the sets cannot
    // differ by chance. The bounds straddle zero to cover negative results.
    Engine::Random::InitState(21);
    for (int i = 0; i < 500; ++i) {
        RandomExtension::OvGetRandomInt(n, -2, 2, false);
        without.insert(n);
        RandomExtension::OvGetRandomInt(n, -2, 2, true);
        with.insert(n);
    }
    EXPECT_EQ(without, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(with, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(RandomExtensionTest, RandomIntIncludingIntMaxDoesNotOverflow) {
    std::set<int> seen;
    Engine::Random::InitState(4);
    int n = 0;
    for (int i = 0; i < 200; ++i) {
        // Adding 1 to the upper end, as for other inclusive ranges, would overflow int here.
        RandomExtension::OvGetRandomInt(n, INT_MAX - 1, INT_MAX, true);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{INT_MAX - 1, INT_MAX}));

    // The shifted draw is the same draw the plain bound would have made.
    Engine::Random::InitState(12);
    const auto bits = Engine::Random::NextBits();
    Engine::Random::InitState(12);
    RandomExtension::OvGetRandomInt(n, 10, INT_MAX, true);
    // There are 2147483638 values from 10 to INT_MAX. A remainder of 0 gives 10 and the largest,
    // 2147483637, gives INT_MAX; the 64-bit types keep the count and the sum from overflowing.
    EXPECT_EQ(n, static_cast<int>(10 + static_cast<int64_t>(bits % (static_cast<uint64_t>(INT_MAX) - 10 + 1))));

    RandomExtension::OvGetRandomInt(n, INT_MIN, INT_MAX, true);   // every int possible; no overflow
    // The full range has 4294967296 values, one more than 32 bits can count. Whatever comes out is
    // valid, so there is nothing to compare.
    SUCCEED();
}

TEST_F(RandomExtensionTest, RandomFloatIncludesBothEnds) {
    float f = 0.0f;
    // Random draws would hardly ever land exactly on an end, so the state is forced to produce
    // each one.
    Engine::Random::SetState(NextIsZero);
    RandomExtension::OvGetRandomFloat(f, 2.0f, 3.0f);
    EXPECT_EQ(f, 2.0f);
    Engine::Random::SetState(NextIsOne);
    RandomExtension::OvGetRandomFloat(f, 2.0f, 3.0f);
    EXPECT_EQ(f, 3.0f);
    Engine::Random::InitState(6);
    for (int i = 0; i < 200; ++i) {
        RandomExtension::OvGetRandomFloat(f, -1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST_F(RandomExtensionTest, RandomEnumPicksByPosition) {
    using OrvaneCore::CoreMechanics::CoreEaseType;
    std::set<int> eases;
    Engine::Random::InitState(13);
    for (int i = 0; i < 2000; ++i) eases.insert(static_cast<int>(RandomExtension::OvGetRandomEnum<CoreEaseType>()));
    // Together with the lowest value 0 and the highest 35, 36 distinct ints mean that no position
    // was left out.
    EXPECT_EQ(eases.size(), 36u);
    EXPECT_EQ(*eases.begin(), 0);
    EXPECT_EQ(*eases.rbegin(), 35);

    using RandomExtensionTestEnums::Gappy;
    std::set<int> gappy;
    for (int i = 0; i < 300; ++i) gappy.insert(static_cast<int>(RandomExtension::OvGetRandomEnum<Gappy>()));
    EXPECT_EQ(gappy, (std::set<int>{0, 1, 2}));
}
