// Costs of the upgrade data: a run-time copy of a shipped upgrade asset (made once per upgrade when the game
// scene starts), and a price and real-level update (after every level bought).
#include <benchmark/benchmark.h>

#include "engine/content/Content.hpp"
#include "game/upgrades/UpgradeData.hpp"

namespace {

using OrvaneGame::InGame::UpgradeSystem::UpgradeData;

void UseShippedContent() {
    static const bool done = [] {
        Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
        return true;
    }();
    (void)done;
}

void BM_UpgradeAssetCopy(benchmark::State& state) {
    UseShippedContent();
    Engine::Content::LoadAsset<UpgradeData>("upgrades/FireRate");   // the file is parsed once, as in the game
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Content::CopyAsset<UpgradeData>("upgrades/FireRate"));
}
BENCHMARK(BM_UpgradeAssetCopy);

void BM_UpgradeSyncCurrentCost(benchmark::State& state) {
    UseShippedContent();
    auto copy = Engine::Content::CopyAsset<UpgradeData>("upgrades/FireRate");
    copy->SetUpgradeLevel(copy->MaxLevel() / 2);
    for (auto _ : state) {
        copy->SyncCurrentCost();
        benchmark::DoNotOptimize(copy->RealUpgradeLevel());
    }
}
BENCHMARK(BM_UpgradeSyncCurrentCost);

}  // namespace
