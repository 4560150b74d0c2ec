#include "engine/audio/NullAudioDevice.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/audio/AudioClip.hpp"

namespace Engine {

NullAudioDevice::NullAudioDevice(int sampleRate, int voices, AudioMixer::Mode mode)
    : AudioDevice(sampleRate, voices, mode), _scratch(mode == AudioMixer::Mode::Mix ? AudioMixer::kBlockFrames : 0, 0.0f) {}

double NullAudioDevice::PlayedTime() const { return static_cast<double>(_framesPlayed) / SampleRate(); }

void NullAudioDevice::Update(float unscaledDelta) {
    // No clip lasts a minute, so a longer frame (a stall, a silly --dt) plays a minute: every one-shot has
    // ended by then just the same, and the mixing stays bounded.
    if (unscaledDelta > 0.0f && std::isfinite(unscaledDelta))
        _pendingFrames += std::min(static_cast<double>(unscaledDelta), kMaxSecondsPerUpdate) * SampleRate();
    // A frame time a hair short of a whole sample count must not lose that sample every frame.
    int64_t frames = static_cast<int64_t>(std::floor(_pendingFrames + 1e-6));
    _pendingFrames = std::max(0.0, _pendingFrames - static_cast<double>(frames));
    _lastPeak = 0.0f;
    if (_mixer.GetMode() == AudioMixer::Mode::Clock) {
        _mixer.Advance(frames);
        _framesPlayed += frames;
        frames = 0;
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, AudioMixer::kBlockFrames));
        _mixer.Mix(_scratch.data(), n, 1);
        for (int i = 0; i < n; ++i) _lastPeak = std::max(_lastPeak, std::fabs(_scratch[static_cast<size_t>(i)]));
        frames -= n;
        _framesPlayed += n;
    }
    AudioDevice::Update(unscaledDelta);
}

void NullAudioDevice::OnPlayed(const AudioClip& clip, const PlayRequest& request, float pitch) {
    ++_plays;
    if (_records.size() >= kMaxRecords) _records.erase(_records.begin(), _records.begin() + kMaxRecords / 2);
    _records.push_back({clip.Name(), std::string(request.channel), pitch, request.volume, request.muted, request.loop,
                        Engine::Time::FrameCount(), PlayedTime()});
}

}  // namespace Engine
