// The game's software mixer: plays clips on a fixed set of voices, each with its own volume, pitch (by
// resampling) and looping, and sums them into the output through a soft limiter. The game thread starts,
// changes and stops voices; the audio thread renders. They meet only through per-voice atomics, so the
// audio thread never waits for the game and never allocates.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/VoiceHandle.hpp"

namespace Engine {

class AudioClip;

class AudioMixer {
public:
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;
    static constexpr float kMaxVolume = 4.0f;
    static constexpr int kDefaultVoices = 64;
    static constexpr int kBlockFrames = 512;       // frames rendered per internal block
    static constexpr int kStopFadeFrames = 64;     // a stopped voice fades out instead of clicking
    static constexpr float kLimiterKnee = 0.8f;    // output below this passes unchanged

    // What the audio side of the mixer does with its voices. Mix renders them (an output device, and the
    // tests of the mix itself); Clock only keeps their time (start, position, loop, end, stop) with the
    // same arithmetic, so voices end on the very same sample, and never reads or needs a clip's samples.
    enum class Mode { Mix, Clock };

    struct VoiceParams {
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    explicit AudioMixer(int sampleRate, int maxVoices = kDefaultVoices, Mode mode = Mode::Mix);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return _sampleRate; }
    int MaxVoices() const { return _voiceCount; }
    Mode GetMode() const { return _mode; }

    // ---- game thread ----
    // An invalid handle when the clip is missing or empty or every voice is busy (the last is logged once).
    // A mixing mixer makes a lazy clip's samples here, on the caller's thread, before the voice starts.
    VoiceHandle Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
    void Stop(VoiceHandle voice);
    void StopAll();
    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    void SetLoop(VoiceHandle voice, bool loop);
    bool IsPlaying(VoiceHandle voice) const;
    int PlayingCount() const;
    void SetMasterVolume(float volume);
    // A paused mixer outputs silence and every voice holds where it is; resuming goes on from there. Used
    // while the game has no focus, so no sound keeps playing behind a minimised window.
    void SetPaused(bool paused) { _paused.store(paused, std::memory_order_relaxed); }
    bool Paused() const { return _paused.load(std::memory_order_relaxed); }
    // The pitch the mixer plays for a request: within 0.1..3 (NaN plays at 1). The first request above
    // and the first below the range are logged.
    float ClampPitch(float requested);
    // Lets go of the clips of voices that have ended; a clip stays alive until the audio thread is done.
    void Collect();

    // ---- audio thread (one caller at a time) ----
    // Renders `frames` frames of `channels` interleaved samples; every channel gets the same mono mix.
    // A Clock mixer writes silence and advances its voices.
    void Mix(float* out, int frames, int channels);
    // Moves every voice on by `frames` frames without rendering anything.
    void Advance(int64_t frames);

    // The soft limiter: unchanged up to the knee, then bending smoothly towards full scale, never beyond.
    static float Limit(float sample);

private:
    struct Slot;
    struct Voice;
    struct Control {
        uint32_t generation = 0;
        bool stopped = false;
        std::shared_ptr<const AudioClip> clip;
    };

    bool Owns(VoiceHandle voice) const;
    float ClampPitchLocked(float requested);
    // Takes up a voice the game thread has started since the last block; the voice, or nullptr when idle.
    Voice* PickUp(int index);
    void Finish(int index, Voice& v);
    // A voice's step per output frame in 32.32 fixed point.
    uint64_t StepOf(const Slot& s, const Voice& v) const;
    void RenderVoice(int index, float* block, int frames);
    void AdvanceVoice(int index, int64_t frames);
    // Calls visit(index) for every voice that plays or has been started since the last block, in index
    // order (the order the mix sums them in), so an idle voice costs nothing on the audio side.
    template <class F>
    void ForLiveVoices(F&& visit);

    const uint32_t _id;
    const int _sampleRate;
    const int _voiceCount;
    const Mode _mode;
    std::unique_ptr<Slot[]> _slots;     // shared between the threads
    std::unique_ptr<Voice[]> _voices;   // the audio thread's own
    // One bit a voice, 64 to a word. The game thread sets a voice's bit in `_started` after it publishes
    // the start; the audio thread moves those into `_live`, its own, and clears a voice's bit there once
    // the voice has ended.
    std::unique_ptr<std::atomic<uint64_t>[]> _started;
    std::vector<uint64_t> _live;
    std::vector<float> _block;          // the audio thread's own

    mutable std::mutex _control;        // game-thread callers only; the audio thread never takes it
    std::vector<Control> _controls;
    std::vector<uint64_t> _held;        // a bit for each control that holds a clip, for Collect
    bool _warnedFull = false;
    bool _warnedHighPitch = false;
    bool _warnedLowPitch = false;

    std::atomic<float> _master{1.0f};
    std::atomic<bool> _paused{false};
};

}  // namespace Engine
