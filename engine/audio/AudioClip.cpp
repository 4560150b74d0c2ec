#include "engine/audio/AudioClip.hpp"

namespace Engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate > 0 ? sampleRate : 1), _samples(std::move(samples)) {}

float AudioClip::Duration() const {
    return static_cast<float>(static_cast<double>(_samples.size()) / static_cast<double>(_sampleRate));
}

}  // namespace Engine
