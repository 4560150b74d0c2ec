// What a launch costs before the first picture, and what the interface costs the frame: a cold start to
// the first frame of the game scene (everything read anew, a first launch's empty data folder, the
// headless audio device), and a pointer query over the shipped interface, first in a frame and after.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ShippedGame.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Storage.hpp"
#include "engine/ui/Raycast.hpp"

namespace {

void BM_ColdStartToGameScene(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("orvane-bench-coldstart-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::Storage::SetPersistentDataPath(data.string());
        Engine::Audio::UseNullDevice();
        state.ResumeTiming();

        Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);   // templates, assets and the project read anew
        Engine::Audio::ForgetClips();                        // and every sound recipe
        auto rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        rt->Step(Bench::ShippedGame::kDt);
        benchmark::DoNotOptimize(rt.get());

        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    Engine::Storage::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_ColdStartToGameScene)->Unit(benchmark::kMillisecond);

// The start screen of the shipped game (upgrade cards, settings, money), asked whether a point of the play
// area is over the interface, as the input and steering code ask for a held finger. rebuild:1 measures the
// first query of a frame, which builds the list; rebuild:0 every later one.
void BM_PointerQueryShippedInterface(benchmark::State& state) {
    Bench::ShippedGame game("pointer-query");
    const bool rebuild = state.range(0) != 0;
    const Engine::Vector2 playArea{270, 600};
    bool over = false;
    for (auto _ : state) {
        if (rebuild) Engine::UI::InterfaceChanged();
        over = Engine::UI::IsPointerOverUI(playArea);
        benchmark::DoNotOptimize(over);
    }
    if (over) state.SkipWithError("the play area is covered by the interface");
}
BENCHMARK(BM_PointerQueryShippedInterface)->ArgName("rebuild")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
