// The tween engine at the capacity the game sets at start-up (1000 tweens, 500 sequences): the cost of one
// frame of tweens, and the cost of making and ending them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"

namespace {

using namespace Engine;

constexpr float Frame = 1.0f / 60.0f;
constexpr Ease Eases[] = {Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutBounce, Ease::OutElastic};

// 500 objects; 500 top-level tweens (half on transforms, half on floats) and 500 sequences of one nested
// tween, an interval and a callback each: 1000 tweens and 500 sequences, all looping for ever.
struct FullLoad {
    Runtime rt;
    Tweens& tw = Tweens::Get();
    std::vector<Transform*> objects;
    std::vector<float> values = std::vector<float>(500, 0.0f);
    int callbacks = 0;

    FullLoad() {
        tw.SetCapacity(1000, 500);
        for (int i = 0; i < 500; ++i)
            objects.push_back(&rt.GetScene().CreateGameObject("Object" + std::to_string(i)).transform());
        for (int i = 0; i < 500; ++i) {
            const Ease ease = Eases[i % 5];
            const float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
            if (i % 2 == 0) {
                tw.LocalMove(*objects[i], {1.0f, 2.0f, 3.0f}, duration).SetEase(ease).SetLoops(-1, LoopType::Yoyo);
            } else {
                float* v = &values[i];
                tw.Value(0.0f, 1.0f, duration, [v](float f) { *v = f; }).SetEase(ease).SetLoops(-1);
            }
            Tween nested = (i % 2 == 0) ? tw.LocalRotate(*objects[i], {0.0f, 90.0f, 0.0f}, duration)
                                        : tw.Scale(*objects[i], 2.0f, duration);
            tw.CreateSequence()
                .Append(nested.SetEase(ease))
                .AppendInterval(0.1f)
                .AppendCallback([this] { ++callbacks; })
                .SetLoops(-1, LoopType::Yoyo);
        }
    }
};

void BM_TweensAdvanceOneFrameAtCapacity(benchmark::State& state) {
    FullLoad load;
    load.tw.Advance(Frame, Frame);  // every tween has started
    for (auto _ : state) load.tw.Advance(Frame, Frame);
    state.counters["tweens"] = load.tw.ActiveTweenCount();
    state.counters["sequences"] = load.tw.ActiveSequenceCount();
}
BENCHMARK(BM_TweensAdvanceOneFrameAtCapacity)->Unit(benchmark::kMicrosecond);

// The same load through the whole frame loop (the tween phase plus an otherwise idle scene).
void BM_TweensRuntimeFrameAtCapacity(benchmark::State& state) {
    FullLoad load;
    load.rt.Step(Frame);
    for (auto _ : state) load.rt.Step(Frame);
}
BENCHMARK(BM_TweensRuntimeFrameAtCapacity)->Unit(benchmark::kMicrosecond);

// Making 100 tweens and 20 sequences of two tweens, one frame, then ending them all: a busy burst of
// game events (coins, pulses, doors) on warmed-up pools.
void BM_TweensMakeStepAndKill(benchmark::State& state) {
    Runtime rt;
    Tweens& tw = Tweens::Get();
    tw.SetCapacity(1000, 500);
    Transform& t = rt.GetScene().CreateGameObject("Target").transform();
    float v = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) tw.Value(0.0f, 1.0f, 1.0f, [&v](float f) { v = f; });
        for (int i = 0; i < 20; ++i)
            tw.CreateSequence().Append(tw.LocalMoveY(t, 1.0f, 0.3f)).Append(tw.Scale(t, 1.2f, 0.2f)).SetLoops(2);
        tw.Advance(Frame, Frame);
        tw.KillAll();
    }
    benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_TweensMakeStepAndKill)->Unit(benchmark::kMicrosecond);

}  // namespace
