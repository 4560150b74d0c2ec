#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"
#include "engine/core/Scene.hpp"
#include "framework/helpers/SpawnRate.hpp"
#include "framework/helpers/SpawnRateChecker.hpp"

using OrvaneCore::Essential::SpawnRate;
using OrvaneCore::Essential::SpawnRateChecker;

namespace {

// Generator states whose next draw is the bottom (0.01) or the very top (1.0) of the [0.01, 1] range.
const Engine::Random::State NextIsBottom{{0, 0}};
const Engine::Random::State NextIsTop{{0, 0x7FFFFF8000000000ull}};

class SpawnRateTest : public ::testing::Test {
protected:
    void SetUp() override { _saved = Engine::Random::GetState(); }
    void TearDown() override { Engine::Random::SetState(_saved); }

    // Draws one cycle and counts the indices.
    template <class Draw>
    static std::map<int, int> Cycle(int length, Draw draw) {
        std::map<int, int> counts;
        for (int i = 0; i < length; ++i) ++counts[draw()];
        return counts;
    }

private:
    Engine::Random::State _saved{};
};

const std::vector<int> Quotas{5, 6, 8, 10};
const std::map<int, int> QuotaCounts{{0, 5}, {1, 6}, {2, 8}, {3, 10}};

}  // namespace

TEST_F(SpawnRateTest, SharesAndCycleLength) {
    SpawnRate rate(Quotas);
    EXPECT_EQ(rate.MaxCount(), 29);
    const std::vector<float> shares = rate.GetConstructRatio();
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_FLOAT_EQ(shares[0], 5.0f / 29.0f);
    EXPECT_FLOAT_EQ(shares[3], 10.0f / 29.0f);
    // Shares stay as built, through draws and refills.
    Engine::Random::InitState(1);
    for (int i = 0; i < 40; ++i) rate.Get();
    EXPECT_EQ(rate.GetConstructRatio(), shares);
}

TEST_F(SpawnRateTest, EveryCycleGivesEachIndexItsCount) {
    for (uint64_t seed = 0; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate(Quotas);
        for (int cycle = 0; cycle < 3; ++cycle) {
            EXPECT_EQ(Cycle(29, [&] { return rate.Get(); }), QuotaCounts) << "seed " << seed << " cycle " << cycle;
            EXPECT_EQ(rate.CurrentCount(), 0);   // refilled
            EXPECT_EQ(rate.Remaining(3), 10);
        }
    }
}

TEST_F(SpawnRateTest, ZeroCountIndexNeverComesOut) {
    for (uint64_t seed = 0; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate({1, 0, 2});
        EXPECT_EQ(Cycle(3, [&] { return rate.Get(); }), (std::map<int, int>{{0, 1}, {2, 2}})) << seed;
        rate.Get();   // the fourth draw starts a new cycle
        EXPECT_EQ(rate.CurrentCount(), 1) << seed;
    }
}

TEST_F(SpawnRateTest, TopDrawFallsToTheLastIndexWithQuota) {
    // Counts [1, 2]: the first draw (bottom of the range) takes index 0's only quota. A draw at the very
    // top then lies past every interval; it must go to index 1, not to the spent index 0.
    SpawnRate rate({1, 2});
    Engine::Random::SetState(NextIsBottom);
    EXPECT_EQ(rate.Get(), 0);
    Engine::Random::SetState(NextIsTop);
    EXPECT_EQ(rate.Get(), 1);
    EXPECT_EQ(rate.Remaining(0), 0);
    Engine::Random::InitState(3);
    EXPECT_EQ(rate.Get(), 1);   // the cycle closes with the right counts
    EXPECT_EQ(rate.CurrentCount(), 0);

    // Seven equal shares that sum just under 1 (or to 1): the top draw goes to the last index with quota.
    SpawnRate seven({1, 1, 1, 1, 1, 1, 1});
    Engine::Random::SetState(NextIsTop);
    EXPECT_EQ(seven.Get(), 6);
    Engine::Random::SetState(NextIsTop);
    EXPECT_EQ(seven.Get(), 5);

    // The same for weighted draws: the last weighted index that can still give.
    SpawnRate weighted({3, 3, 3});
    Engine::Random::SetState(NextIsTop);
    EXPECT_EQ(weighted.Get(std::vector<int>{2, 5, 0}), 1);
}

TEST_F(SpawnRateTest, FewerWeightsThanIndices) {
    for (uint64_t seed = 0; seed < 50; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate({1, 3});
        const std::vector<int> weights{5};   // says nothing about index 1
        EXPECT_EQ(Cycle(4, [&] { return rate.Get(weights); }), (std::map<int, int>{{0, 1}, {1, 3}})) << seed;
        EXPECT_EQ(rate.Remaining(0), 1);   // refilled, never driven below 0
    }
}

TEST_F(SpawnRateTest, WeightsOrderTheCycleButNeverChangeItsCounts) {
    const std::vector<int> weights{0, 3, 45, 0};
    for (uint64_t seed = 0; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate(Quotas);
        rate.SetNewRatio(weights);
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::map<int, int> counts;
            for (int i = 0; i < 29; ++i) {
                const int index = rate.GetWithRatio();
                // Indices 1 and 2 (6 + 8 draws) come first, in every cycle: the stored weights survive the
                // zero-sum stand-ins of the cycle before.
                if (i < 14) {
                    ASSERT_TRUE(index == 1 || index == 2) << "seed " << seed << " cycle " << cycle << " draw " << i;
                } else {
                    ASSERT_TRUE(index == 0 || index == 3) << "seed " << seed << " cycle " << cycle << " draw " << i;
                }
                ++counts[index];
            }
            EXPECT_EQ(counts, QuotaCounts);
        }
    }
}

TEST_F(SpawnRateTest, WeightsFollowTheirProportions) {
    // Weights 3 : 45 between indices 1 and 2 decide the first draw of a cycle.
    int ones = 0;
    for (uint64_t seed = 0; seed < 4800; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate(Quotas);
        if (rate.Get(std::vector<int>{0, 3, 45, 0}) == 1) ++ones;
    }
    EXPECT_NEAR(ones, 4800 * 3 / 48, 90);
}

TEST_F(SpawnRateTest, CallersWeightsAreNeverChanged) {
    Engine::Random::InitState(17);
    SpawnRate rate(Quotas);
    std::vector<int> weights{0, 0, 0, 0};   // zero sum: the remaining quotas stand in
    const std::vector<int> original = weights;
    EXPECT_EQ(Cycle(29, [&] { return rate.Get(weights); }), QuotaCounts);
    EXPECT_EQ(weights, original);
}

TEST_F(SpawnRateTest, NegativeWeightsCountAsZero) {
    for (uint64_t seed = 0; seed < 50; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate({2, 2});
        const std::vector<int> weights{-5, 3};
        std::vector<int> order;
        for (int i = 0; i < 4; ++i) order.push_back(rate.Get(weights));
        EXPECT_EQ(order, (std::vector<int>{1, 1, 0, 0})) << seed;
    }
}

TEST_F(SpawnRateTest, TinyShareIsNotChosenWhileBelowOnePercent) {
    for (uint64_t seed = 0; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate({1, 199});
        // Index 0's share is 1/(200 - k) after k draws: at most 1 % for the first 101 draws.
        for (int k = 0; k <= 100; ++k) ASSERT_EQ(rate.Get(), 1) << "seed " << seed << " draw " << k;
    }
}

TEST_F(SpawnRateTest, ResetRefillsMidCycle) {
    Engine::Random::InitState(2);
    SpawnRate rate(Quotas);
    for (int i = 0; i < 7; ++i) rate.Get();
    rate.Reset();
    EXPECT_EQ(rate.CurrentCount(), 0);
    EXPECT_EQ(rate.MaxCount(), 29);
    EXPECT_EQ(rate.Remaining(0), 5);
    EXPECT_EQ(Cycle(29, [&] { return rate.Get(); }), QuotaCounts);
}

TEST_F(SpawnRateTest, EmptyOrZeroCountsAreReportedAndDrawNothing) {
    for (const std::vector<int>& counts : {std::vector<int>{}, std::vector<int>{0, 0}, std::vector<int>{3, -5}}) {
        Engine::LogCapture log;
        SpawnRate rate(counts);
        EXPECT_TRUE(log.Contains("Rate max count must be bigger than 0"));
        EXPECT_EQ(rate.Get(), SpawnRate::NoIndex);
        EXPECT_EQ(rate.Get(std::vector<int>{1, 1}), SpawnRate::NoIndex);
        rate.SetNewRatio(std::vector<int>{1, 1});
        EXPECT_EQ(rate.GetWithRatio(), SpawnRate::NoIndex);
        EXPECT_EQ(rate.CurrentCount(), 0);
        for (float share : rate.GetConstructRatio()) EXPECT_TRUE(std::isfinite(share));
    }
    Engine::LogCapture quiet;
    SpawnRate fine({1, 2});
    EXPECT_TRUE(quiet.Errors().empty());
}

TEST_F(SpawnRateTest, NegativeCountIsNeverDrawn) {
    for (uint64_t seed = 0; seed < 50; ++seed) {
        Engine::Random::InitState(seed);
        SpawnRate rate({3, -1});   // total 2: a cycle of two draws, both from index 0
        for (int i = 0; i < 6; ++i) ASSERT_EQ(rate.Get(), 0) << seed;
    }
}

TEST_F(SpawnRateTest, CheckerPassesAndLogsSuccess) {
    Engine::Scene scene;
    for (uint64_t seed : {0ull, 1ull, 99ull, 123456789ull}) {
        Engine::Random::InitState(seed);
        Engine::LogCapture log;
        auto& checker = scene.CreateGameObject("SpawnRateChecker").AddComponent<SpawnRateChecker>();
        EXPECT_TRUE(checker.RunCheck()) << seed;
        EXPECT_TRUE(log.Errors().empty()) << seed;
        EXPECT_TRUE(log.Contains("Ratio Success!"));
        EXPECT_TRUE(log.Contains("Count Success"));
    }
    scene.ClearAll();
}
