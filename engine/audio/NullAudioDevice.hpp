// The audio device of headless runs and tests: nothing is heard, but voices still play on a clock driven
// by the frame time (so a source stops playing when its clip ends), and every play is recorded.
// By default it only keeps the voices' time, which is all its records and IsPlaying need: no sample is
// mixed and no clip is synthesised. Tests of what would be heard open it in Mix mode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioDevice.hpp"

namespace Engine {

class NullAudioDevice final : public AudioDevice {
public:
    struct Record {
        std::string clip;
        std::string channel;
        float pitch = 1.0f;    // as played (clamped)
        float volume = 1.0f;   // as asked, before muting
        bool muted = false;
        bool loop = false;
        int frame = 0;         // Time::FrameCount() when it started
        double time = 0.0;     // seconds of audio the device had played by then
    };
    // A long headless run keeps the newest plays only: a few levels' worth (a level plays a few hundred
    // sounds), so that what a session holds does not grow with the levels it plays.
    static constexpr size_t kMaxRecords = 1024;
    static constexpr double kMaxSecondsPerUpdate = 60.0;

    explicit NullAudioDevice(int sampleRate = Audio::kSampleRate, int voices = AudioMixer::kDefaultVoices,
                             AudioMixer::Mode mode = AudioMixer::Mode::Clock);

    std::string_view Kind() const override { return "null"; }
    // Plays `unscaledDelta` seconds of audio into nowhere.
    void Update(float unscaledDelta) override;

    const std::vector<Record>& Records() const { return _records; }
    void ClearRecords() { _records.clear(); }
    uint64_t PlayCount() const { return _plays; }   // every play since the device opened
    double PlayedTime() const;                      // seconds of audio played
    float LastPeak() const { return _lastPeak; }    // loudest output sample of the last Update (0 unless mixing)

private:
    void OnPlayed(const AudioClip& clip, const PlayRequest& request, float pitch) override;

    std::vector<Record> _records;
    std::vector<float> _scratch;
    uint64_t _plays = 0;
    int64_t _framesPlayed = 0;
    double _pendingFrames = 0.0;
    float _lastPeak = 0.0f;
};

}  // namespace Engine
