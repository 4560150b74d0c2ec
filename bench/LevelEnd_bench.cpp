// One frame of the bonus section with every wall standing: the whole frame loop on the shipped first level
// (physics with the columns' triggers, the section's per-frame step through its walls, the unit in its
// bonus ramp, the best-distance sign, camera, interface, tweens) while the figure runs between the entrance
// and the first wall; the section's own per-frame step alone; and building the section at a level's load.
#include <benchmark/benchmark.h>

#include "ShippedGame.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Input.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"
#include "game/levelend/LevelEndWallBase.hpp"
#include "game/player/PlayerManager.hpp"

namespace {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;

constexpr float kDt = Bench::ShippedGame::kDt;

struct BonusRun : Bench::ShippedGame {
    OrvaneGame::LevelEnd::LevelEndTypeDefault* section = nullptr;
    float start = 0.0f;
    bool ok = false;

    BonusRun() : ShippedGame("levelend") {
        auto* starter = rt->GetScene().FindFirstObjectOfType<OrvaneGame::LevelEnd::LevelEndManager>();
        auto* player = OrvaneGame::Player::PlayerManager::Instance();
        if (!starter || !starter->Section() || !player) return;
        section = starter->Section();
        start = starter->transform().Position().z;
        Tap();
        player->transform().SetPosition(Engine::Vector3(0.0f, 0.0f, start - 1.0f));
        Step(30);
        ok = GameStateHandler::Instance()->CurrentState() == GameState::Bonus;
    }
    // Before the figure reaches the first wall, puts it back behind the entrance's far side, so the run
    // never ends and no wall is touched.
    void KeepRunning() {
        auto* player = OrvaneGame::Player::PlayerManager::Instance();
        if (player && player->FigurePosition().z > start + 7.0f)
            player->transform().SetPosition(Engine::Vector3(0.0f, 0.0f, start + 2.0f));
    }
};

void BM_BonusSectionFrameWithEveryWallStanding(benchmark::State& state) {
    BonusRun run;
    if (!run.ok) {
        state.SkipWithError("the run did not reach the bonus section");
        return;
    }
    for (auto _ : state) {
        run.KeepRunning();
        run.rt->Step(kDt);
    }
    if (GameStateHandler::Instance()->CurrentState() != GameState::Bonus) state.SkipWithError("the bonus run ended");
    int standing = 0;
    for (const auto& wall : run.section->BonusWallList)
        if (wall) standing += static_cast<int>(wall->BonusCubeList().size());
    state.counters["columns_standing"] = standing;
}
BENCHMARK(BM_BonusSectionFrameWithEveryWallStanding)->Unit(benchmark::kMicrosecond);

void BM_BonusSectionStepThroughItsWalls(benchmark::State& state) {
    BonusRun run;
    if (!run.ok) {
        state.SkipWithError("the run did not reach the bonus section");
        return;
    }
    for (auto _ : state) run.section->Update();
}
BENCHMARK(BM_BonusSectionStepThroughItsWalls)->Unit(benchmark::kMicrosecond);

// The level end's first frame: the section with its 25 walls of columns, their road and the finish is built
// from the templates (the cost of a level load that the player sees as one long frame).
void BM_BuildingTheBonusSection(benchmark::State& state) {
    Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
    Engine::Runtime rt;
    for (auto _ : state) {
        auto& starter = rt.GetScene().Instantiate("levelend/LevelEnd");
        rt.Step(kDt);
        state.PauseTiming();
        Engine::Scene::Destroy(&starter);
        rt.Step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildingTheBonusSection)->Unit(benchmark::kMillisecond);

}  // namespace
