// A sound ready to play: mono float samples at a fixed rate, with the name it was loaded under.
// Clips are immutable once built, so one clip is shared by every source and voice that plays it.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    size_t SampleCount() const { return _samples.size(); }
    float Duration() const;   // seconds
    std::span<const float> Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
};

}  // namespace Engine
