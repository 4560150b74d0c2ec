/*
 * Checks the list helpers for random picks and removals, shuffling, positional inserts, printing
 * and end queries. The random tests work by replay: they seed the shared Engine::Random generator,
 * note what its own draws give, seed it again with the same value and expect the helper to match.
 * The generator is global state, so the fixture saves it before a test and puts it back after.
 * Tests that draw nothing random use plain TEST without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"
#include "framework/helpers/ListExtensions.hpp"

namespace {

// Needed by tests that reseed the generator; without the restore, later tests in the same process
// would draw from whatever state the last seed left.
class ListExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { _saved = Engine::Random::GetState(); }
    void TearDown() override { Engine::Random::SetState(_saved); }

    // Equal state words mean that no draw happened between two snapshots, which comparing drawn
    // values could not prove.
    static bool SameState(const Engine::Random::State& a, const Engine::Random::State& b) {
        return a.s[0] == b.s[0] && a.s[1] == b.s[1];
    }
    // A seed whose first index draw over `count` elements is `index`.
    static uint64_t SeedPicking(int index, int count) {
        // Tries seeds upward until one fits, so index must lie in [0, count) or the loop never
        // ends. The matching draw has already been used up on return, so the caller must call
        // InitState again with the result.
        for (uint64_t seed = 0;; ++seed) {
            Engine::Random::InitState(seed);
            if (Engine::Random::Range(0, count) == index) return seed;
        }
    }

private:
    Engine::Random::State _saved{};
};

}  // namespace

TEST_F(ListExtensionsTest, RandomPickOfAnEmptyListReportsNothing) {
    std::vector<int> empty;
    Engine::Random::InitState(1);
    const auto before = Engine::Random::GetState();
    EXPECT_EQ(OvRandomItem(empty), std::nullopt);
    EXPECT_EQ(OvRandomItemRemove(empty), std::nullopt);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(SameState(before, Engine::Random::GetState()));   // nothing drawn either

    // The caller can skip its step.
    const std::vector<std::string> sounds;
    int played = 0;
    // Tests whether the optional holds a value, not what the value is.
    if (auto clip = OvRandomItem(sounds)) ++played;
    EXPECT_EQ(played, 0);
}

TEST_F(ListExtensionsTest, RandomPickFollowsTheSeed) {
    const std::vector<std::string> list{"a", "b", "c", "d", "e"};
    Engine::Random::InitState(42);
    // The helper must use one Range(0, size) draw as its index; another way of drawing would break
    // this match with the seed.
    const int index = Engine::Random::Range(0, 5);
    Engine::Random::InitState(42);
    EXPECT_EQ(OvRandomItem(list), list[static_cast<size_t>(index)]);

    std::map<std::string, int> seen;
    Engine::Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        const auto item = OvRandomItem(list);
        ASSERT_TRUE(item.has_value());
        ++seen[*item];
    }
    ASSERT_EQ(seen.size(), 5u);
    // An even pick gives about 200 hits for each of the five items in 1000 draws; 140 leaves room
    // for chance but catches a skewed pick.
    for (const auto& [item, count] : seen) EXPECT_GT(count, 140) << item;
}

TEST_F(ListExtensionsTest, RandomRemoveTakesOutOneOccurrence) {
    for (uint64_t seed = 0; seed < 50; ++seed) {
        Engine::Random::InitState(seed);
        std::vector<int> list{1, 2, 3, 4};
        const auto item = OvRandomItemRemove(list);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(list.size(), 3u);
        // The four values are distinct, so a count of 0 proves that the returned item is the one
        // that left the list.
        EXPECT_EQ(std::count(list.begin(), list.end(), *item), 0);
    }
    // A pick of a duplicate removes its first occurrence.
    Engine::Random::InitState(SeedPicking(2, 3));
    // The seed picks index 2, the second "x". Removal goes by value, so the "x" at index 0 leaves
    // and {"y", "x"} remains; removal by index would leave {"x", "y"}.
    std::vector<std::string> list{"x", "y", "x"};
    EXPECT_EQ(OvRandomItemRemove(list), "x");
    EXPECT_EQ(list, (std::vector<std::string>{"y", "x"}));

    // Drawing until empty hands out every element once.
    Engine::Random::InitState(9);
    std::vector<int> deck{5, 6, 7, 8, 9};
    std::vector<int> drawn;
    while (auto card = OvRandomItemRemove(deck)) drawn.push_back(*card);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{5, 6, 7, 8, 9}));
}

TEST_F(ListExtensionsTest, ShuffleIsForwardFisherYates) {
    // Lists of zero or one element have nothing to swap and must leave the generator untouched.
    for (std::vector<int> tiny : {std::vector<int>{}, std::vector<int>{4}}) {
        Engine::Random::InitState(3);
        const auto before = Engine::Random::GetState();
        const auto copy = tiny;
        OvShuffle(tiny);
        EXPECT_EQ(tiny, copy);
        EXPECT_TRUE(SameState(before, Engine::Random::GetState()));
    }

    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> reference = list;
    Engine::Random::InitState(2024);
    // Position i swaps with one drawn from i to the end: Range(0, 8) first, Range(0, 2) last,
    // seven draws in all. Writing i + 1 < size avoids the unsigned wrap of size - 1 on an empty
    // list.
    for (size_t i = 0; i + 1 < reference.size(); ++i)
        std::swap(reference[i], reference[i + static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(reference.size() - i)))]);
    Engine::Random::InitState(2024);
    OvShuffle(list);
    EXPECT_EQ(list, reference);

    // Every order of three comes out about equally often.
    std::map<std::vector<int>, int> orders;
    Engine::Random::InitState(5);
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> three{1, 2, 3};
        OvShuffle(three);
        ++orders[three];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 120);
}

TEST(ListExtensionsInsertTest, PositionalInserts) {
    std::vector<int> list{1, 2, 3};
    OvAddToFront(list, 0);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3}));

    EXPECT_TRUE(OvAddBeforeOf(list, 2, 9));
    EXPECT_EQ(list, (std::vector<int>{0, 1, 9, 2, 3}));
    EXPECT_TRUE(OvAddAfterOf(list, 3, 7));
    EXPECT_EQ(list, (std::vector<int>{0, 1, 9, 2, 3, 7}));

    // Absent anchors: newItem goes first and is not lost.
    EXPECT_FALSE(OvAddAfterOf(list, 42, 5));
    EXPECT_EQ(list.front(), 5);
    EXPECT_FALSE(OvAddBeforeOf(list, 42, 6));
    EXPECT_EQ(list.front(), 6);
    // Six elements plus the two whose anchor 42 was absent.
    EXPECT_EQ(list.size(), 8u);

    // The first occurrence is the anchor.
    std::vector<std::string> names{"a", "b", "a"};
    OvAddAfterOf(names, std::string("a"), std::string("z"));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "z", "b", "a"}));

    std::vector<int> empty;
    // False reports the missing anchor, yet the item is still inserted.
    EXPECT_FALSE(OvAddBeforeOf(empty, 1, 2));
    EXPECT_EQ(empty, (std::vector<int>{2}));
}

TEST(ListExtensionsPrintTest, PrintsAndLogsTheList) {
    Engine::LogCapture log;
    EXPECT_EQ(OvPrintList(std::vector<int>{1, 2, 3}, "Items: "), "Items: [1, 2, 3]");
    EXPECT_EQ(OvPrintList(std::vector<std::string>{}, "none"), "none[]");
    EXPECT_EQ(OvPrintList(std::vector<float>{0.1f, 2.5f, -3.0f}, ""), "[0.1, 2.5, -3]");
    EXPECT_EQ(OvPrintList(std::vector<std::string>{"x", "y z"}, "s"), "s[x, y z]");
    EXPECT_EQ(OvPrintList(std::vector<bool>{true, false}, ""), "[True, False]");
    EXPECT_TRUE(log.Contains("Items: [1, 2, 3]"));
}

TEST(ListExtensionsQueryTest, FirstLastAndAny) {
    const std::vector<int> list{4, 5, 6};
    const std::vector<int> none;
    EXPECT_EQ(OvFirstOrDefault(list), 4);
    EXPECT_EQ(OvLastOrDefault(list), 6);
    // An empty list gives the type's default, which looks the same as a stored 0; OvHasAny tells
    // the two apart.
    EXPECT_EQ(OvFirstOrDefault(none), 0);
    EXPECT_EQ(OvLastOrDefault(none), 0);
    EXPECT_EQ(OvFirstOrDefault(std::vector<std::string>{}), "");
    const std::vector<const int*> pointers;
    EXPECT_EQ(OvLastOrDefault(pointers), nullptr);
    EXPECT_TRUE(OvHasAny(list));
    EXPECT_FALSE(OvHasAny(none));
}
