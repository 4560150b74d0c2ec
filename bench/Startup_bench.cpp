// What a launch costs before the first picture, and what the interface costs the frame: a cold start to
// the first frame of the game scene (everything read anew, a first launch's empty data folder, the
// headless audio device), a level's load as the next level of a long session, and a pointer query over the
// shipped interface, first in a frame and after.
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
#include "framework/core/Singleton.hpp"
#include "game/flow/LevelManager.hpp"

namespace {

// The timed part of each benchmark below is a function of its own, so that an instruction count
// (valgrind --tool=callgrind --toggle-collect='*ColdStart()*' or '*LoadNextLevel*') sees only it.
[[gnu::noinline]] std::unique_ptr<Engine::Runtime> ColdStart() {
    Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);   // templates, assets and the project read anew
    Engine::Audio::ForgetClips();                        // and every sound recipe
    auto rt = std::make_unique<Engine::Runtime>();
    rt->GetScene().LoadSceneNow("GameScene");
    rt->Step(Bench::ShippedGame::kDt);
    return rt;
}

void BM_ColdStartToGameScene(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("orvane-bench-coldstart-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::Storage::SetPersistentDataPath(data.string());
        Engine::Audio::UseNullDevice();
        state.ResumeTiming();

        auto rt = ColdStart();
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

// Loading the next level in a long session: the level manager lets go of the level played and builds the
// next one of the campaign's list, in order and round again, and the first frame builds its bonus section
// and frees the old level. Every load meets another level than the last, so what the content caches keep or
// let go of between levels shows in the figure.
[[gnu::noinline]] void LoadNextLevel(Bench::ShippedGame& game, OrvaneGame::Managers::LevelManager& levels, int index) {
    levels.LoadLevel(index);
    game.Step(1);
}

void BM_LoadNextShippedLevel(benchmark::State& state) {
    Engine::Audio::UseNullDevice();
    Bench::ShippedGame game("level-load");
    auto levels = OrvaneCore::Managers::Singleton::Get<OrvaneGame::Managers::LevelManager>();
    if (!levels || levels->LevelList().empty()) {
        state.SkipWithError("no level list in the game scene");
        return;
    }
    const int count = static_cast<int>(levels->LevelList().size());
    // A long session has met every level once already.
    for (int i = 0; i < count; ++i) levels->LoadLevel(i);
    game.Step(1);
    int next = 0;
    for (auto _ : state) {
        LoadNextLevel(game, *levels, next);
        next = (next + 1) % count;
    }
}
BENCHMARK(BM_LoadNextShippedLevel)->Unit(benchmark::kMillisecond);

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
