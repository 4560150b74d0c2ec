// A sound ready to play: mono float samples at a fixed rate, with the name it was loaded under.
// Clips are immutable once built, so one clip is shared by every source and voice that plays it.
//
// A clip may be made lazily: its length is known from the start, its samples are made the first time
// anything asks for them. Only a device that mixes sound asks (on the game thread, as a play starts),
// so headless runs never pay for synthesis and the audio thread only ever reads finished samples.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    using Maker = std::function<std::vector<float>()>;

    // A clip whose samples are already there.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // A clip of `sampleCount` samples that `make` produces on first use (a result of another length is
    // cut or padded with silence to it, so the length never changes under a voice).
    AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    size_t SampleCount() const { return _count; }
    float Duration() const;   // seconds
    // Makes the samples first if they are not made yet; a second caller meanwhile waits for the first.
    std::span<const float> Samples() const;
    bool SamplesMade() const { return _made.load(std::memory_order_acquire); }

private:
    std::string _name;
    int _sampleRate;
    size_t _count;
    mutable Maker _make;
    mutable std::once_flag _once;
    mutable std::vector<float> _samples;
    mutable std::atomic<bool> _made{false};
};

}  // namespace Engine
