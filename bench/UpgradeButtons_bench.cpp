// Costs of the upgrade menu of the shipped game: a change of the money while the four cards listen (every
// coin paid in the bonus section is one), and a purchase with the two save files it writes (one per tap).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Storage.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/upgrades/UpgradeButton.hpp"
#include "game/upgrades/UpgradeData.hpp"

namespace {

using OrvaneCore::Managers::Singleton;

// Runs the shipped game scene on an empty data folder and finds the two objects the benchmarks
// drive. score and income point into the running game and are not owned, so they are valid only
// while rt lives.
struct ShippedMenu {
    std::filesystem::path data;
    std::unique_ptr<Engine::Runtime> rt;
    OrvaneGame::Managers::ScoreManager* score = nullptr;
    OrvaneGame::InGame::UpgradeSystem::UpgradeButton* income = nullptr;

    ShippedMenu() {
        Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
        data = std::filesystem::temp_directory_path() / ("orvane-bench-menu-" + std::to_string(::getpid()));
        // Process ids come round again, so a folder left by an earlier run is removed first; its
        // saves would otherwise be there when the scene loads.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::Storage::SetPersistentDataPath(data.string());
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        for (int i = 0; i < 2; ++i) rt->Step(1.0f / 60.0f);
        score = Singleton::Get<OrvaneGame::Managers::ScoreManager>().Get();
        // The path follows the object names in the shipped scene. If one is renamed, income stays
        // null and the benchmarks stop with an error instead of using it.
        if (auto* card = rt->GetScene().FindGameObject("Bootstrap/UIManager/InGameUI/upgradeButtonParent/Income"))
            income = card->GetComponent<OrvaneGame::InGame::UpgradeSystem::UpgradeButton>();
    }
    ~ShippedMenu() {
        // The runtime goes first, while the storage path and the folder it ran with are still in
        // place.
        rt.reset();
        Engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

void BM_MoneyChangeWithTheUpgradeMenuListening(benchmark::State& state) {
    ShippedMenu menu;
    if (!menu.score || !menu.income) {
        state.SkipWithError("the shipped game has no score manager or no income card");
        // SkipWithError only marks the run as failed, so the return is needed to keep the null
        // pointers from being used below.
        return;
    }
    // Nothing sets the money back between calls, so each one starts from the total the last one
    // left.
    for (auto _ : state) menu.score->IncreaseScore(1.0f);
}
BENCHMARK(BM_MoneyChangeWithTheUpgradeMenuListening);

void BM_UpgradePurchaseWithItsSaves(benchmark::State& state) {
    ShippedMenu menu;
    if (!menu.score || !menu.income) {
        state.SkipWithError("the shipped game has no score manager or no income card");
        return;
    }
    auto* data = menu.income->Data();
    for (auto _ : state) {
        state.PauseTiming();
        // Every purchase starts from level 0 with the same money; otherwise the price and the
        // balance would drift from round to round. The cost is synced after the level is set
        // because it is worked out from it.
        data->SetUpgradeLevel(0);
        data->SyncCurrentCost();
        menu.score->SetScore(1000.0f);
        state.ResumeTiming();
        menu.income->OnUpgradeButtonClicked();
    }
}
BENCHMARK(BM_UpgradePurchaseWithItsSaves)->Unit(benchmark::kMicrosecond);

}  // namespace
