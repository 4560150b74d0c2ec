// A coin burst on the shipped game scene: every frame of one burst of 20 coins, from the spawn to the last
// coin paying into the score (the whole frame loop: the coins' own steps, the interface, the score's
// change events and texts), against the same number of frames without a burst.
#include <benchmark/benchmark.h>

#include "ShippedGame.hpp"

#include "framework/helpers/coins/CoinSpawner.hpp"

namespace {

using OrvaneCore::Essential::CoinSpawner;

constexpr int kCoins = 20;
constexpr int kFrames = 50;   // the longest burst (0.3 s) and flight (0.5 s) at 60 frames a second

void BM_CoinBurstFrames(benchmark::State& state) {
    Bench::ShippedGame game("coins");
    CoinSpawner* spawner = CoinSpawner::Instance();
    if (!spawner) {
        state.SkipWithError("no coin spawner on the interface");
        return;
    }
    const bool burst = state.range(0) != 0;
    for (auto _ : state) {
        if (burst) spawner->SpawnCoinsWorth(Engine::Vector3(0.0f), 100, kCoins, false, true, false);
        game.Step(kFrames);
        if (burst && !spawner->FlyingCoins().empty()) {
            state.SkipWithError("coins were still flying after the burst's frames");
            return;
        }
    }
    // Seconds per frame.
    state.counters["per_frame"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoinBurstFrames)->Arg(0)->Arg(1)->ArgNames({"burst"})->Unit(benchmark::kMicrosecond);

}  // namespace
