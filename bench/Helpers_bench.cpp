// Costs of the shared helpers on hot paths: ease evaluation by type, and SpawnRate draw cycles.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/services/Random.hpp"
#include "framework/helpers/SpawnRate.hpp"
#include "framework/mechanics/CoreEaseType.hpp"
#include "framework/mechanics/EaseHelper.hpp"

using OrvaneCore::CoreMechanics::CoreEaseType;
using OrvaneCore::CoreMechanics::CoreEaseTypeNames;
using OrvaneCore::CoreMechanics::EaseHelper;
using OrvaneCore::Essential::SpawnRate;

// One Evaluate per ease type (36 calls per iteration), at a time that moves through the duration.
static void BM_EvaluateAllEases(benchmark::State& state) {
    float time = 0.0f;
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto& [type, name] : CoreEaseTypeNames) sum += EaseHelper::Evaluate(time, 1.25f, type);
        benchmark::DoNotOptimize(sum);
        time += 0.0137f;
        if (time > 1.25f) time = 0.0f;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(CoreEaseTypeNames.size()));
}
BENCHMARK(BM_EvaluateAllEases);

// A few single eases, for the spread between the cheapest and the dearest.
static void BM_EvaluateEase(benchmark::State& state) {
    const auto type = static_cast<CoreEaseType>(state.range(0));
    float time = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EaseHelper::Evaluate(time, 1.25f, type));
        time += 0.0137f;
        if (time > 1.25f) time = 0.0f;
    }
    state.SetLabel(OrvaneCore::CoreMechanics::ToString(type));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateEase)
    ->Arg(static_cast<int>(CoreEaseType::Linear))
    ->Arg(static_cast<int>(CoreEaseType::OutBack))
    ->Arg(static_cast<int>(CoreEaseType::InOutElastic))
    ->Arg(static_cast<int>(CoreEaseType::OutBounce))
    ->Arg(static_cast<int>(CoreEaseType::Flash));

// One full cycle of plain draws over the quotas 5, 6, 8, 10 (29 draws, ending in a refill).
static void BM_SpawnRateCycle(benchmark::State& state) {
    Engine::Random::InitState(1);
    SpawnRate rate({5, 6, 8, 10});
    for (auto _ : state) {
        for (int i = 0; i < 29; ++i) benchmark::DoNotOptimize(rate.Get());
    }
    state.SetItemsProcessed(state.iterations() * 29);
}
BENCHMARK(BM_SpawnRateCycle);

// The same cycle with stored weights, as the developer check draws it.
static void BM_SpawnRateWeightedCycle(benchmark::State& state) {
    Engine::Random::InitState(1);
    SpawnRate rate({5, 6, 8, 10});
    const std::array<int, 4> weights{0, 3, 45, 0};
    rate.SetNewRatio(weights);
    for (auto _ : state) {
        for (int i = 0; i < 29; ++i) benchmark::DoNotOptimize(rate.GetWithRatio());
    }
    state.SetItemsProcessed(state.iterations() * 29);
}
BENCHMARK(BM_SpawnRateWeightedCycle);

// A wide table: n indices of 10 each, one full cycle per iteration.
static void BM_SpawnRateWideCycle(benchmark::State& state) {
    Engine::Random::InitState(1);
    const int n = static_cast<int>(state.range(0));
    SpawnRate rate(std::vector<int>(static_cast<size_t>(n), 10));
    for (auto _ : state) {
        for (int i = 0; i < n * 10; ++i) benchmark::DoNotOptimize(rate.Get());
    }
    state.SetItemsProcessed(state.iterations() * n * 10);
}
BENCHMARK(BM_SpawnRateWideCycle)->Arg(16)->Arg(128);
