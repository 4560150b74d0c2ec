// Experience pick-ups in the shipped game: a frame with a busy spill on the road, every pick-up hopping,
// resting or riding with the camera to the hand-level bar (which it fills on arrival).
#include <benchmark/benchmark.h>

#include "ShippedGame.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "game/arms/VoxHole.hpp"
#include "game/doors/HandLevelCollectable.hpp"
#include "game/player/Level.hpp"

namespace {

using Game::Scripts::InGame::HandLevelSystem::HandLevelCollectable;

// `holes` large holes of seven pick-ups each, dug across the road ahead and stepped until their spill is out.
void Dig(Bench::ShippedGame& game, int holes) {
    auto* level = OrvaneGame::InGame::Level::Current();
    for (int i = 0; i < holes; ++i) {
        Engine::GameObject& made = game.rt->GetScene().Instantiate("hands/HoleLarge", &level->transform());
        made.transform().SetPosition(Engine::Vector3(-1.5f + 0.15f * static_cast<float>(i % 20), 0.0f, 4.0f + 0.5f * static_cast<float>(i / 20)));
        made.GetComponent<Game::Scripts::InGame::Player::VoxHole>()->Init(Game::Scripts::InGame::Player::PlaneType::Tile, 0.01f, false, 0.0f);
    }
    game.Step(20);
}

void BM_FrameWithPickUpsInFlight(benchmark::State& state) {
    Bench::ShippedGame game("pickups");
    const int holes = static_cast<int>(state.range(0));
    size_t alive = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t live = game.rt->GetScene().FindObjectsOfType<HandLevelCollectable>().size();
        if (live == 0) Dig(game, holes);
        alive += game.rt->GetScene().FindObjectsOfType<HandLevelCollectable>().size();
        ++frames;
        state.ResumeTiming();
        game.Step(1);
    }
    state.counters["pick-ups"] = frames ? static_cast<double>(alive) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_FrameWithPickUpsInFlight)->Arg(3)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace
