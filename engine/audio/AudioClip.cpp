/*
 * Stores a clip's samples, either given up front or made by the first Samples() call, with a
 * once-flag guarding that step and an atomic flag publishing its completion.
 */
#include "engine/audio/AudioClip.hpp"

namespace Engine {

// _count is declared before _samples, so the size is read before the vector is moved from.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate > 0 ? sampleRate : 1), _count(samples.size()), _samples(std::move(samples)) {
    std::call_once(_once, [] {});
    _made.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make)
    : _name(std::move(name)), _sampleRate(sampleRate > 0 ? sampleRate : 1), _count(sampleCount), _make(std::move(make)) {}

float AudioClip::Duration() const {
    return static_cast<float>(static_cast<double>(_count) / static_cast<double>(_sampleRate));
}

std::span<const float> AudioClip::Samples() const {
    // If the maker throws, the once-flag stays unset and the next call tries again.
    std::call_once(_once, [this] {
        if (_make) _samples = _make();
        _samples.resize(_count, 0.0f);
        _make = nullptr;   // the recipe is not needed any more
        _made.store(true, std::memory_order_release);
    });
    return _samples;
}

}  // namespace Engine
