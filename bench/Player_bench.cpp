// One frame of a shipped level with the player running: the whole frame loop (input, physics with the
// road's triggers, the unit, steering, camera, interface, tweens) while the figure runs down the road,
// with no finger on the screen or with one dragging back and forth (steering checks the finger against
// the interface every frame).
#include <benchmark/benchmark.h>

#include "ShippedGame.hpp"

#include "engine/services/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/levelend/LevelEndStarter.hpp"
#include "game/player/PlayerManager.hpp"

namespace {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;

constexpr float kDt = Bench::ShippedGame::kDt;

struct RunningLevel : Bench::ShippedGame {
    float roadEnd = 0.0f;
    bool ok = false;

    bool random = false;
    int index = 0;

    RunningLevel(bool random, int index) : ShippedGame("player"), random(random), index(index) { Start(); }
    // Loads the level afresh, every target on it standing, and starts the run.
    void Start() {
        ok = false;
        auto* lm = Singleton::Get<OrvaneGame::Managers::LevelManager>().Get();
        auto* gm = Singleton::Get<OrvaneGame::Managers::GameManager>().Get();
        if (!lm || !gm) return;
        lm->SetIsRandom(random);
        gm->CoreSaveData().LevelIndex = index;
        lm->LoadLevel(index);
        Step(2);
        // The road ends where the bonus section begins.
        auto* levelEnd = rt->GetScene().FindFirstObjectOfType<OrvaneGame::LevelEnd::LevelEndManager>();
        if (!levelEnd || !OrvaneGame::Player::PlayerManager::Instance()) return;
        roadEnd = levelEnd->transform().Position().z;
        Tap();
        Step(1);
        ok = GameStateHandler::Instance()->CurrentState() == GameState::InGame;
    }
    bool NearTheEnd() const {
        auto* player = OrvaneGame::Player::PlayerManager::Instance();
        return player && player->FigurePosition().z > roadEnd - 3.0f;
    }
    // Before the figure reaches the bonus section, puts it back at the start of the road so the run never ends.
    void KeepRunning() {
        if (NearTheEnd()) OrvaneGame::Player::PlayerManager::Instance()->transform().SetPosition(Engine::Vector3(0.0f));
    }
};

void BM_ShippedLevelFrameWithThePlayerRunning(benchmark::State& state) {
    const bool random = state.range(0) != 0;
    RunningLevel level(random, static_cast<int>(state.range(1)));
    if (!level.ok) {
        state.SkipWithError("the level did not start running");
        return;
    }
    const bool steering = state.range(2) != 0;
    Engine::Vector2 finger(270, 600);
    if (steering) Engine::Input::FingerDown(0, finger);
    int frame = 0;
    for (auto _ : state) {
        level.KeepRunning();   // a position read nearly every frame: cheaper than pausing the clock
        if (steering) {
            finger.x += (frame++ / 10) % 2 == 0 ? 6.0f : -6.0f;
            Engine::Input::FingerMove(0, finger);
        }
        level.rt->Step(kDt);
    }
    if (steering) Engine::Input::FingerUp(0, finger);
    if (GameStateHandler::Instance()->CurrentState() != GameState::InGame) state.SkipWithError("the run ended");
}
BENCHMARK(BM_ShippedLevelFrameWithThePlayerRunning)
    ->ArgNames({"random", "index", "steering"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 2, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMicrosecond);

// The timed frame of the benchmark below, kept out of line so that an instruction profile can count it alone
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*'), apart from the level loads between runs.
[[gnu::noinline]] void TimedFrame(Engine::Runtime& rt) { rt.Step(kDt); }

// The same frame with everything on the road live: the level is loaded again (outside the timing) whenever
// the figure nears its end, so every door, button, block, obstacle, floor and pick-up is met fresh, holes
// dug and pick-ups flying included.
void BM_ShippedLevelFrameWithEveryTargetLive(benchmark::State& state) {
    RunningLevel level(state.range(0) != 0, static_cast<int>(state.range(1)));
    if (!level.ok) {
        state.SkipWithError("the level did not start running");
        return;
    }
    for (auto _ : state) {
        if (level.NearTheEnd()) {
            state.PauseTiming();
            level.Start();
            state.ResumeTiming();
            if (!level.ok) break;
        }
        TimedFrame(*level.rt);
    }
    if (!level.ok) state.SkipWithError("the level did not start again");
}
// Beyond the first levels: the campaign's last and longest road (index 29, everything at once) and the random
// pool's busiest (index 6), so that a cost growing with the road's length shows.
BENCHMARK(BM_ShippedLevelFrameWithEveryTargetLive)
    ->ArgNames({"random", "index"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 29})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 6})
    ->Unit(benchmark::kMicrosecond);
// The longest road for a fixed number of frames, for instruction profiles that compare like with like:
// valgrind --tool=callgrind --toggle-collect='*TimedFrame*' orvane_bench --benchmark_filter=FrameProfile
BENCHMARK(BM_ShippedLevelFrameWithEveryTargetLive)
    ->Name("BM_ShippedLevelFrameProfile")
    ->ArgNames({"random", "index"})
    ->Args({0, 29})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
