// Where sounds go. A device owns the mixer and feeds it either to an output (SDL's audio callback) or to
// a clock of its own (the null device of headless runs and tests, which also records every play).
#pragma once
#include <memory>
#include <string_view>

#include "engine/audio/AudioMixer.hpp"

namespace Engine {

class AudioClip;

struct PlayRequest {
    std::string_view channel;   // who plays it: a source's channel or object name
    float volume = 1.0f;        // before muting
    float pitch = 1.0f;
    bool loop = false;
    bool muted = false;         // plays silently; SetVolume can bring it back
};

class AudioDevice {
public:
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual std::string_view Kind() const = 0;   // "sdl", "null"
    // Once a frame on the game thread, with the frame's unscaled time.
    virtual void Update(float unscaledDelta);

    int SampleRate() const { return _mixer.SampleRate(); }

    // A missing or empty clip is logged and not played (an invalid handle comes back).
    VoiceHandle Play(const std::shared_ptr<const AudioClip>& clip, const PlayRequest& request);
    void Stop(VoiceHandle voice) { _mixer.Stop(voice); }
    void StopAll() { _mixer.StopAll(); }
    void SetVolume(VoiceHandle voice, float volume) { _mixer.SetVolume(voice, volume); }   // 0 mutes
    void SetPitch(VoiceHandle voice, float pitch) { _mixer.SetPitch(voice, pitch); }
    void SetLoop(VoiceHandle voice, bool loop) { _mixer.SetLoop(voice, loop); }
    bool IsPlaying(VoiceHandle voice) const { return _mixer.IsPlaying(voice); }
    int PlayingCount() const { return _mixer.PlayingCount(); }

    AudioMixer& Mixer() { return _mixer; }

protected:
    explicit AudioDevice(int sampleRate, int voices = AudioMixer::kDefaultVoices, AudioMixer::Mode mode = AudioMixer::Mode::Mix);
    // After a play has started; `pitch` is the one the mixer plays.
    virtual void OnPlayed(const AudioClip& clip, const PlayRequest& request, float pitch);

    AudioMixer _mixer;
};

}  // namespace Engine
