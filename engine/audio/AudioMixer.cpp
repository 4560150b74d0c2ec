#include "engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/services/Log.hpp"
#include "engine/audio/AudioClip.hpp"

namespace Engine {

// How a voice's life is handed over: the game thread fills the clip fields of a free slot, then
// publishes `startGeneration` (release); the audio thread picks the voice up on its next block
// (acquire), plays it, and publishes `endedGeneration` when it is done with it. The game thread touches
// the clip fields again (and lets go of the clip) only after it has seen that end, so the audio thread
// never reads freed samples. Volume, pitch, loop and stop requests are plain atomics read every block.
struct AudioMixer::Slot {
    std::atomic<uint32_t> startGeneration{0};
    std::atomic<uint32_t> stopGeneration{0};
    std::atomic<uint32_t> endedGeneration{0};
    std::atomic<float> volume{1.0f};
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> loop{false};
    // Written by the game thread before it publishes the start.
    const float* samples = nullptr;
    size_t count = 0;
    double rateRatio = 1.0;   // clip rate / mixer rate
};

struct AudioMixer::Voice {
    uint32_t generation = 0;
    bool active = false;
    const float* samples = nullptr;
    size_t count = 0;
    double rateRatio = 1.0;
    uint64_t position = 0;   // in clip samples, 32.32 fixed point
    float gain = 0.0f;       // the volume reached at the end of the last block
};

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free,
              "the audio thread must never wait on a lock");

namespace {
std::atomic<uint32_t> g_nextMixerId{1};
constexpr double kOne = 4294967296.0;            // 1.0 in 32.32 fixed point
constexpr float kFraction = 1.0f / 4294967296.0f;

float ClampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;   // NaN too
    return std::min(v, AudioMixer::kMaxVolume);
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate, int maxVoices, Mode mode)
    : _id(g_nextMixerId.fetch_add(1)),
      _sampleRate(std::max(1, sampleRate)),
      _voiceCount(std::max(1, maxVoices)),
      _mode(mode),
      _slots(new Slot[static_cast<size_t>(_voiceCount)]),
      _voices(new Voice[static_cast<size_t>(_voiceCount)]),
      _started(new std::atomic<uint64_t>[static_cast<size_t>(_voiceCount + 63) / 64]()),
      _live(static_cast<size_t>(_voiceCount + 63) / 64, 0),
      _block(kBlockFrames, 0.0f),
      _controls(static_cast<size_t>(_voiceCount)),
      _held(_live.size(), 0) {}

AudioMixer::~AudioMixer() = default;

bool AudioMixer::Owns(VoiceHandle voice) const {
    return voice.mixer == _id && voice.slot < static_cast<uint32_t>(_voiceCount) &&
           _controls[voice.slot].generation == voice.generation;
}

float AudioMixer::ClampPitch(float requested) {
    std::lock_guard lock(_control);
    return ClampPitchLocked(requested);
}

float AudioMixer::ClampPitchLocked(float requested) {
    if (std::isnan(requested)) {
        if (!std::exchange(_warnedLowPitch, true)) Log::Warning("Audio: pitch is not a number; playing at 1");
        return 1.0f;
    }
    if (requested > kMaxPitch) {
        if (!std::exchange(_warnedHighPitch, true))
            Log::Warning("Audio: pitch " + Number(requested) + " is above what the mixer plays; clamped to " + Number(kMaxPitch));
        return kMaxPitch;
    }
    if (requested < kMinPitch) {
        if (!std::exchange(_warnedLowPitch, true))
            Log::Warning("Audio: pitch " + Number(requested) + " is below what the mixer plays; clamped to " + Number(kMinPitch));
        return kMinPitch;
    }
    return requested;
}

VoiceHandle AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip || clip->SampleCount() == 0) return {};
    // A lazy clip is made before the lock is taken (a clock needs its length only); the audio thread is
    // handed finished samples.
    if (_mode == Mode::Mix) clip->Samples();
    std::lock_guard lock(_control);
    for (int i = 0; i < _voiceCount; ++i) {
        Control& c = _controls[static_cast<size_t>(i)];
        Slot& s = _slots[static_cast<size_t>(i)];
        if (s.endedGeneration.load(std::memory_order_acquire) != c.generation) continue;   // still busy
        if (++c.generation == 0) ++c.generation;
        c.stopped = false;
        c.clip = std::move(clip);
        s.samples = _mode == Mode::Mix ? c.clip->Samples().data() : nullptr;
        s.count = c.clip->SampleCount();
        s.rateRatio = static_cast<double>(c.clip->SampleRate()) / _sampleRate;
        s.volume.store(ClampVolume(params.volume), std::memory_order_relaxed);
        s.pitch.store(ClampPitchLocked(params.pitch), std::memory_order_relaxed);
        s.loop.store(params.loop, std::memory_order_relaxed);
        s.startGeneration.store(c.generation, std::memory_order_release);
        _started[static_cast<size_t>(i) / 64].fetch_or(uint64_t{1} << (i % 64), std::memory_order_release);
        _held[static_cast<size_t>(i) / 64] |= uint64_t{1} << (i % 64);
        return {_id, static_cast<uint32_t>(i), c.generation};
    }
    if (!std::exchange(_warnedFull, true))
        Log::Warning("Audio: all " + std::to_string(_voiceCount) + " voices are busy; a sound was dropped");
    return {};
}

void AudioMixer::Stop(VoiceHandle voice) {
    std::lock_guard lock(_control);
    if (!Owns(voice)) return;
    _controls[voice.slot].stopped = true;
    _slots[voice.slot].stopGeneration.store(voice.generation, std::memory_order_release);
}

void AudioMixer::StopAll() {
    std::lock_guard lock(_control);
    for (int i = 0; i < _voiceCount; ++i) {
        Control& c = _controls[static_cast<size_t>(i)];
        Slot& s = _slots[static_cast<size_t>(i)];
        if (c.stopped || s.endedGeneration.load(std::memory_order_acquire) == c.generation) continue;
        c.stopped = true;
        s.stopGeneration.store(c.generation, std::memory_order_release);
    }
}

void AudioMixer::SetVolume(VoiceHandle voice, float volume) {
    std::lock_guard lock(_control);
    if (Owns(voice)) _slots[voice.slot].volume.store(ClampVolume(volume), std::memory_order_relaxed);
}

void AudioMixer::SetPitch(VoiceHandle voice, float pitch) {
    std::lock_guard lock(_control);
    if (Owns(voice)) _slots[voice.slot].pitch.store(ClampPitchLocked(pitch), std::memory_order_relaxed);
}

void AudioMixer::SetLoop(VoiceHandle voice, bool loop) {
    std::lock_guard lock(_control);
    if (Owns(voice)) _slots[voice.slot].loop.store(loop, std::memory_order_relaxed);
}

bool AudioMixer::IsPlaying(VoiceHandle voice) const {
    std::lock_guard lock(_control);
    return Owns(voice) && !_controls[voice.slot].stopped &&
           _slots[voice.slot].endedGeneration.load(std::memory_order_acquire) != voice.generation;
}

int AudioMixer::PlayingCount() const {
    std::lock_guard lock(_control);
    int n = 0;
    for (int i = 0; i < _voiceCount; ++i) {
        const Control& c = _controls[static_cast<size_t>(i)];
        if (!c.stopped && _slots[static_cast<size_t>(i)].endedGeneration.load(std::memory_order_acquire) != c.generation) ++n;
    }
    return n;
}

void AudioMixer::SetMasterVolume(float volume) { _master.store(ClampVolume(volume), std::memory_order_relaxed); }

void AudioMixer::Collect() {
    std::lock_guard lock(_control);
    for (size_t w = 0; w < _held.size(); ++w) {
        for (uint64_t bits = _held[w]; bits != 0; bits &= bits - 1) {
            const int bit = std::countr_zero(bits);
            const size_t i = w * 64 + static_cast<size_t>(bit);
            if (_slots[i].endedGeneration.load(std::memory_order_acquire) != _controls[i].generation) continue;
            _controls[i].clip.reset();
            _held[w] &= ~(uint64_t{1} << bit);
        }
    }
}

float AudioMixer::Limit(float sample) {
    const float a = std::fabs(sample);
    if (a <= kLimiterKnee) return sample;
    if (std::isnan(sample)) return 0.0f;
    const float room = 1.0f - kLimiterKnee;
    return std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), sample);
}

AudioMixer::Voice* AudioMixer::PickUp(int index) {
    Slot& s = _slots[static_cast<size_t>(index)];
    Voice& v = _voices[static_cast<size_t>(index)];
    const uint32_t start = s.startGeneration.load(std::memory_order_acquire);
    if (start != v.generation) {
        v.generation = start;
        v.samples = s.samples;
        v.count = s.count;
        v.rateRatio = s.rateRatio;
        v.position = 0;
        v.gain = s.volume.load(std::memory_order_relaxed);
        v.active = true;
    }
    return v.active ? &v : nullptr;
}

void AudioMixer::Finish(int index, Voice& v) {
    v.active = false;
    _slots[static_cast<size_t>(index)].endedGeneration.store(v.generation, std::memory_order_release);
}

uint64_t AudioMixer::StepOf(const Slot& s, const Voice& v) const {
    return static_cast<uint64_t>(static_cast<double>(s.pitch.load(std::memory_order_relaxed)) * v.rateRatio * kOne);
}

void AudioMixer::RenderVoice(int index, float* block, int frames) {
    Voice* picked = PickUp(index);
    if (!picked) return;
    Slot& s = _slots[static_cast<size_t>(index)];
    Voice& v = *picked;

    float target = s.volume.load(std::memory_order_relaxed);
    int limit = frames;
    const bool stopping = s.stopGeneration.load(std::memory_order_relaxed) == v.generation;
    if (stopping) {
        target = 0.0f;
        limit = std::min(frames, kStopFadeFrames);
    }
    // Positions in 32.32 fixed point: integer steps are cheaper than doubles in the inner loop and
    // exact for the usual pitches.
    const uint64_t step = StepOf(s, v);
    const bool loop = s.loop.load(std::memory_order_relaxed);
    const float* samples = v.samples;
    const size_t count = v.count;
    const uint64_t end = static_cast<uint64_t>(count) << 32;
    const uint64_t last = end - (uint64_t{1} << 32);   // the last sample: after it comes the loop's start or silence

    // Volume changes ramp over the block rather than jumping (a jump clicks).
    float gain = v.gain;
    const float gainStep = (target - gain) / static_cast<float>(std::max(1, limit));
    bool ended = count == 0 || step == 0;   // (Play refuses empty clips; this only guards the arithmetic)
    uint64_t pos = v.position;
    for (int i = 0; i < limit && !ended;) {
        // Frames that step to at most the last sample need no checks; the frame that crosses it takes
        // the careful path, which wraps or ends the voice.
        const uint64_t clear = pos < last ? (last - pos) / step : 0;
        const int fast = static_cast<int>(std::min<uint64_t>(clear, static_cast<uint64_t>(limit - i)));
        for (const int stop = i + fast; i < stop; ++i) {
            const size_t at = static_cast<size_t>(pos >> 32);
            const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * kFraction;
            const float a = samples[at];
            gain += gainStep;
            block[i] += (a + (samples[at + 1] - a) * frac) * gain;
            pos += step;
        }
        if (i >= limit) break;
        const size_t at = static_cast<size_t>(pos >> 32);
        const float frac = static_cast<float>(pos & 0xFFFFFFFFu) * kFraction;
        const float a = samples[at];
        const float b = at + 1 < count ? samples[at + 1] : (loop ? samples[0] : 0.0f);
        gain += gainStep;
        block[i] += (a + (b - a) * frac) * gain;
        ++i;
        pos += step;
        if (pos >= end) {
            if (loop) pos %= end;
            else ended = true;
        }
    }
    v.position = pos;
    v.gain = target;
    if (stopping || ended) Finish(index, v);
}

// The same time-keeping as RenderVoice without the samples: a stopped voice ends now (its fade-out is
// shorter than any block), a loop wraps, a one-shot ends once its position passes the last sample.
void AudioMixer::AdvanceVoice(int index, int64_t frames) {
    Voice* picked = PickUp(index);
    if (!picked) return;
    Slot& s = _slots[static_cast<size_t>(index)];
    Voice& v = *picked;
    const uint64_t step = StepOf(s, v);
    const uint64_t end = static_cast<uint64_t>(v.count) << 32;
    if (s.stopGeneration.load(std::memory_order_relaxed) == v.generation || v.count == 0 || step == 0) {
        Finish(index, v);
        return;
    }
    v.gain = s.volume.load(std::memory_order_relaxed);
    // Positions stay far below the 64-bit range: a minute of clip is under 2^44, a step under 2^34, and a
    // device advances at most a minute of frames (under 2^22) at once. Longer calls go in parts.
    constexpr int64_t kMaxPart = int64_t{1} << 24;
    const bool loop = s.loop.load(std::memory_order_relaxed);
    for (int64_t left = frames; left > 0;) {
        const int64_t part = std::min(left, kMaxPart);
        left -= part;
        v.position += step * static_cast<uint64_t>(part);
        if (v.position < end) continue;
        if (!loop) {
            Finish(index, v);
            return;
        }
        v.position %= end;
    }
}

template <class F>
void AudioMixer::ForLiveVoices(F&& visit) {
    for (size_t w = 0; w < _live.size(); ++w) {
        uint64_t& live = _live[w];
        live |= _started[w].exchange(0, std::memory_order_acquire);
        for (uint64_t bits = live; bits != 0; bits &= bits - 1) {
            const int bit = std::countr_zero(bits);
            const int index = static_cast<int>(w * 64) + bit;
            visit(index);
            if (!_voices[static_cast<size_t>(index)].active) live &= ~(uint64_t{1} << bit);
        }
    }
}

void AudioMixer::Advance(int64_t frames) {
    if (frames <= 0 || Paused()) return;
    ForLiveVoices([&](int i) { AdvanceVoice(i, frames); });
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    if (out == nullptr || frames <= 0 || channels <= 0) return;
    if (_mode == Mode::Clock || Paused()) {
        std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
        Advance(frames);
        return;
    }
    const float master = _master.load(std::memory_order_relaxed);
    float* block = _block.data();
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        std::fill(block, block + n, 0.0f);
        ForLiveVoices([&](int i) { RenderVoice(i, block, n); });
        float* dst = out + static_cast<size_t>(done) * static_cast<size_t>(channels);
        for (int i = 0; i < n; ++i) {
            const float v = Limit(block[i] * master);
            for (int c = 0; c < channels; ++c) *dst++ = v;
        }
        done += n;
    }
}

}  // namespace Engine
