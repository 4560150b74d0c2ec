// What a playing bot costs besides the game's frame: the greedy bot's reading of the road ahead on the
// shipped first level while the figure runs, and the hit test a held finger makes every frame (the steering
// asks whether the finger is over the interface) on a still 200-widget screen.
#include <benchmark/benchmark.h>

#include "app/RoadSense.hpp"
#include "engine/services/Input.hpp"
#include "engine/ui/Raycast.hpp"
#include "ShippedGame.hpp"

namespace {

// The first 1500 frames of a run (25 seconds of play), one reading after each frame; only the reading is
// timed.
void BM_GreedyRoadReadingWhileRunning(benchmark::State& state) {
    Bench::ShippedGame game("road-reading");
    Engine::Input::FingerDown(0, {270, 600});   // the first touch starts the run; the finger stays down
    size_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Step(1);
        state.ResumeTiming();
        const App::RoadView view = App::SenseRoad(game.rt->GetScene(), 18.0f);
        items += view.items.size();
        benchmark::DoNotOptimize(view.items.data());
    }
    Engine::Input::FingerUp(0, {270, 600});
    state.counters["items"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GreedyRoadReadingWhileRunning)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// A held finger over the road on the shipped game screen: one frame, then the steering's question.
void BM_HeldFingerHitTestEachFrame(benchmark::State& state) {
    Bench::ShippedGame game("held-finger");
    for (auto _ : state) {
        state.PauseTiming();
        game.Step(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Engine::UI::IsPointerOverUI({270, 600}));
    }
}
BENCHMARK(BM_HeldFingerHitTestEachFrame)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// The pausing alone, to take off the two above: stopping and restarting the clock around each frame costs
// a few tenths of a microsecond that neither reading nor hit test spends.
void BM_PausedFrameAlone(benchmark::State& state) {
    Bench::ShippedGame game("paused-frame");
    for (auto _ : state) {
        state.PauseTiming();
        game.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PausedFrameAlone)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
