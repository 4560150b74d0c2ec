// Hand doors in the shipped game: a frame with many doors ahead of the figure, every gauge pumped by a slap
// on its button and the arrows and glasses climbing.
#include <benchmark/benchmark.h>

#include <vector>

#include "ShippedGame.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "game/arms/GroundButton.hpp"
#include "game/arms/Hand.hpp"
#include "game/doors/HandDoor.hpp"

namespace {

void BM_FrameWithHandDoorsPumping(benchmark::State& state) {
    Bench::ShippedGame game("handdoors");
    Engine::Scene& scene = game.rt->GetScene();
    std::vector<OrvaneGame::InGame::HandDoor*> doors;
    for (int i = 0; i < state.range(0); ++i) {
        Engine::GameObject& obj = scene.Instantiate("doors/HandDoor", Engine::Vector3(6.0f * static_cast<float>(i % 8), 0.0f, 300.0f + 12.0f * static_cast<float>(i / 8)),
                                                    Engine::Quaternion(1, 0, 0, 0));
        doors.push_back(obj.GetComponent<OrvaneGame::InGame::HandDoor>());
    }
    auto& handObj = scene.CreateGameObject("Hand");
    auto& hand = handObj.AddComponent<Game::Scripts::InGame::HandSystem::Hand>();
    hand.SetDamage(5.0f);
    int64_t frames = 0;
    for (auto _ : state) {
        if (frames++ % 60 == 0) {
            state.PauseTiming();
            for (auto* d : doors) d->TriggerEnterWithHand(hand);
            state.ResumeTiming();
        }
        game.Step(1);
    }
    state.counters["doors"] = static_cast<double>(doors.size());
}
BENCHMARK(BM_FrameWithHandDoorsPumping)->Arg(0)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
