// The movement mechanics at a road's worth and more: one frame of 1,000 looping movers on eased paths with
// 1,000 rotators beside them, each ticked by its own updater.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/mechanics/CoreEaseType.hpp"
#include "framework/mechanics/Mover.hpp"
#include "framework/mechanics/Rotator.hpp"

namespace {

using namespace Engine;
using OrvaneCore::CoreMechanics::CoreEaseType;
using OrvaneCore::CoreMechanics::StandardMechanics::Mover;
using OrvaneCore::CoreMechanics::StandardMechanics::Rotator;

constexpr float Frame = 1.0f / 60.0f;

void BM_MechanicsOneFrameOfMoversAndRotators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    for (int i = 0; i < count; ++i) {
        GameObject& moving = rt.GetScene().CreateGameObject("Moving" + std::to_string(i));
        moving.SetActive(false);  // fields first, then creation runs on activation
        Mover& mover = moving.AddComponent<Mover>();
        mover.vectors = {{2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 3.0f}, {0.0f, 1.0f, 3.0f}};
        mover.moveSpeed = 1.0f + 0.01f * static_cast<float>(i % 50);
        mover.coreEaseType = static_cast<CoreEaseType>(i % 31);
        moving.SetActive(true);
        rt.GetScene().CreateGameObject("Turning" + std::to_string(i)).AddComponent<Rotator>();
    }
    rt.Step(Frame);
    for (auto _ : state) rt.Step(Frame);
    state.counters["movers"] = count;
}
BENCHMARK(BM_MechanicsOneFrameOfMoversAndRotators)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
