// Costs of audio: one buffer of the SDL callback with 32 voices playing, and synthesising the shipped
// recipes (a load-time cost).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioRecipe.hpp"
#include "engine/audio/ClipLibrary.hpp"

namespace {

// A quiet sine of amplitude 0.1 that advances 0.06 radians a sample, about 105 samples to a cycle.
std::shared_ptr<Engine::AudioClip> BenchTone(size_t samples) {
    std::vector<float> s(samples);
    for (size_t i = 0; i < samples; ++i) s[i] = 0.1f * static_cast<float>(std::sin(0.06 * static_cast<double>(i)));
    return std::make_shared<Engine::AudioClip>("bench", Engine::Audio::kSampleRate, std::move(s));
}

// 32 looping voices at pitches between 0.75 and 1.5 (so every voice interpolates), stereo out.
void BM_Mix32Voices512FrameBuffer(benchmark::State& state) {
    Engine::AudioMixer mixer(Engine::Audio::kSampleRate);
    // As many samples as the sample rate makes one second of sound, shared by all the voices.
    auto clip = BenchTone(Engine::Audio::kSampleRate);
    // Voice 0 gets pitch 0.75 and voice 31 gets 1.5; none lands exactly on 1, as that would need i
    // = 31/3. Looping keeps the voices playing however many iterations run.
    for (int i = 0; i < 32; ++i) mixer.Play(clip, {0.5f, 0.75f + 0.75f * static_cast<float>(i) / 31.0f, true});
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512, 2);
        // Together these two make the compiler treat the buffer as read, so the mixing cannot be
        // dropped as unused work.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 32 * 512);   // voice-frames
    state.counters["voices"] = static_cast<double>(mixer.PlayingCount());
}
BENCHMARK(BM_Mix32Voices512FrameBuffer);

void BM_SynthesizeShippedRecipe(benchmark::State& state, const char* name) {
    Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
    size_t samples = 0;
    for (auto _ : state) {
        // Forgetting the clips on every pass makes LoadClip do the work again instead of reusing
        // the last pass's clip.
        Engine::Audio::ForgetClips();
        auto clip = Engine::Audio::LoadClip(name);
        samples = clip->SampleCount();
        benchmark::DoNotOptimize(clip.get());
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK_CAPTURE(BM_SynthesizeShippedRecipe, tap, "tap")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SynthesizeShippedRecipe, music, "music")->Unit(benchmark::kMillisecond);

}  // namespace
