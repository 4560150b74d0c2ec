/*
 * Screens play requests before they reach the mixer, and calls the OnPlayed hook for those that
 * got a voice.
 */
#include "engine/audio/AudioDevice.hpp"

#include <string>

#include "engine/services/Log.hpp"
#include "engine/audio/AudioClip.hpp"

namespace Engine {

AudioDevice::AudioDevice(int sampleRate, int voices, AudioMixer::Mode mode) : _mixer(sampleRate, voices, mode) {}

AudioDevice::~AudioDevice() = default;

void AudioDevice::Update(float) { _mixer.Collect(); }

void AudioDevice::OnPlayed(const AudioClip&, const PlayRequest&, float) {}

VoiceHandle AudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, const PlayRequest& request) {
    if (!clip) {
        Log::Warning("Audio: no clip to play on '" + std::string(request.channel) + "'");
        return {};
    }
    if (clip->SampleCount() == 0) {
        Log::Warning("Audio: clip '" + clip->Name() + "' has no samples; nothing played on '" +
                     std::string(request.channel) + "'");
        return {};
    }
    // Clamped here so OnPlayed sees the pitch actually used: a NaN request, for example, is
    // reported as 1.
    const float pitch = _mixer.ClampPitch(request.pitch);
    // A muted play still takes a voice and advances at volume 0, so unmuting resumes mid-clip.
    // With all voices busy the handle is invalid and OnPlayed is skipped.
    VoiceHandle voice = _mixer.Play(clip, {request.muted ? 0.0f : request.volume, pitch, request.loop});
    if (voice.IsValid()) OnPlayed(*clip, request, pitch);
    return voice;
}

}  // namespace Engine
