// The mixer on its own: buffers are pulled by the test (or by a thread standing in for the sound card).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"

using namespace Engine;

namespace {

constexpr int kRate = 44100;

std::shared_ptr<AudioClip> Constant(float value, size_t count) {
    return std::make_shared<AudioClip>("constant", kRate, std::vector<float>(count, value));
}

// 0, 0.001, 0.002, …: every sample tells where in the clip the mixer read.
std::shared_ptr<AudioClip> Ramp(size_t count, float step = 0.001f) {
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = static_cast<float>(i) * step;
    return std::make_shared<AudioClip>("ramp", kRate, std::move(s));
}

std::vector<float> Pull(AudioMixer& mixer, int frames, int channels = 1) {
    std::vector<float> out(static_cast<size_t>(frames * channels), -99.0f);
    mixer.Mix(out.data(), frames, channels);
    return out;
}

TEST(AudioMixer, TwoVoicesAreSummedEachUntilItsClipEnds) {
    AudioMixer mixer(kRate);
    VoiceHandle a = mixer.Play(Constant(0.25f, 100), {});
    VoiceHandle b = mixer.Play(Constant(0.5f, 200), {});
    EXPECT_EQ(mixer.PlayingCount(), 2);
    auto out = Pull(mixer, 300);
    for (int i : {0, 50, 99}) EXPECT_FLOAT_EQ(out[static_cast<size_t>(i)], 0.75f) << i;
    for (int i : {100, 150, 199}) EXPECT_FLOAT_EQ(out[static_cast<size_t>(i)], 0.5f) << i;
    for (int i : {200, 299}) EXPECT_FLOAT_EQ(out[static_cast<size_t>(i)], 0.0f) << i;
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, VolumeScalesAVoiceAndAChangeRampsOverOneBlockInsteadOfJumping) {
    AudioMixer mixer(kRate);
    VoiceHandle v = mixer.Play(Constant(1.0f, 10000), {0.5f, 1.0f, false});
    auto first = Pull(mixer, AudioMixer::kBlockFrames);
    EXPECT_FLOAT_EQ(first.front(), 0.5f);   // a new voice starts at its volume, no fade-in
    EXPECT_FLOAT_EQ(first.back(), 0.5f);
    mixer.SetVolume(v, 0.25f);
    auto ramp = Pull(mixer, AudioMixer::kBlockFrames);
    EXPECT_LT(ramp.front(), 0.5f);
    EXPECT_GT(ramp.front(), 0.49f);
    for (size_t i = 1; i < ramp.size(); ++i) ASSERT_LE(ramp[i], ramp[i - 1]) << i;
    EXPECT_NEAR(ramp.back(), 0.25f, 1e-5f);
    EXPECT_NEAR(Pull(mixer, 10)[5], 0.25f, 1e-6f);
    mixer.SetMasterVolume(0.5f);
    EXPECT_NEAR(Pull(mixer, 10)[5], 0.125f, 1e-6f);
}

TEST(AudioMixer, PitchResamplesTheClipAndChangesHowLongItPlays) {
    struct Case {
        float pitch;
        int frames;   // until the 1000-sample clip has played
    };
    for (const Case& c : {Case{1.0f, 1000}, Case{2.0f, 500}, Case{0.5f, 2000}, Case{3.0f, 334}, Case{1.05f, 953}}) {
        SCOPED_TRACE(c.pitch);
        AudioMixer mixer(kRate);
        auto clip = Ramp(1000, 0.0005f);
        VoiceHandle v = mixer.Play(clip, {1.0f, c.pitch, false});
        auto out = Pull(mixer, c.frames - 1);
        EXPECT_TRUE(mixer.IsPlaying(v));
        // Frame i reads the clip at i × pitch, between samples by linear interpolation.
        for (int i : {1, 7, 100, c.frames / 2}) EXPECT_NEAR(out[static_cast<size_t>(i)], 0.0005f * c.pitch * i, 1e-5f) << i;
        Pull(mixer, 1);
        EXPECT_FALSE(mixer.IsPlaying(v));
    }
}

TEST(AudioMixer, ALoopingVoiceWrapsUntilStoppedAndThenFadesOutWithinAFewFrames) {
    AudioMixer mixer(kRate);
    VoiceHandle v = mixer.Play(Ramp(100), {1.0f, 1.0f, true});
    auto out = Pull(mixer, 1000);
    for (int i : {0, 99, 100, 150, 999}) EXPECT_NEAR(out[static_cast<size_t>(i)], 0.001f * (i % 100), 1e-6f) << i;
    EXPECT_TRUE(mixer.IsPlaying(v));

    mixer.SetLoop(v, false);   // the loop can be let go: the clip then ends at its next end
    Pull(mixer, 99);
    EXPECT_TRUE(mixer.IsPlaying(v));
    Pull(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(v));

    VoiceHandle w = mixer.Play(Constant(0.5f, 100000), {1.0f, 1.0f, true});
    Pull(mixer, 10);
    mixer.Stop(w);
    EXPECT_FALSE(mixer.IsPlaying(w));   // at once, for the game
    auto fade = Pull(mixer, 200);
    EXPECT_LT(fade[0], 0.5f);
    EXPECT_GT(fade[0], 0.45f);
    for (int i = 1; i < AudioMixer::kStopFadeFrames; ++i) ASSERT_LE(fade[static_cast<size_t>(i)], fade[static_cast<size_t>(i - 1)]);
    for (int i = AudioMixer::kStopFadeFrames; i < 200; ++i) ASSERT_EQ(fade[static_cast<size_t>(i)], 0.0f) << i;
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(AudioMixer, TheLimiterKeepsLoudMixesBelowFullScaleAndLeavesQuietOnesAlone) {
    for (float x : {0.0f, 0.3f, -0.5f, AudioMixer::kLimiterKnee, -AudioMixer::kLimiterKnee}) EXPECT_EQ(AudioMixer::Limit(x), x);
    float previous = AudioMixer::kLimiterKnee;
    for (float x : {0.8001f, 0.9f, 1.0f, 1.5f, 3.0f, 100.0f, std::numeric_limits<float>::infinity()}) {
        const float y = AudioMixer::Limit(x);
        EXPECT_GE(y, previous) << x;   // louder stays louder
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_EQ(AudioMixer::Limit(-x), -y) << x;
        previous = y;
    }
    EXPECT_NEAR(AudioMixer::Limit(0.8001f), 0.8001f, 1e-4f);   // no kink at the knee
    EXPECT_EQ(AudioMixer::Limit(std::numeric_limits<float>::quiet_NaN()), 0.0f);

    AudioMixer mixer(kRate);
    for (int i = 0; i < 4; ++i) mixer.Play(Constant(0.9f, 1000), {});
    for (float s : Pull(mixer, 500)) {
        ASSERT_LE(s, 1.0f);
        ASSERT_GT(s, 0.95f);
    }
}

TEST(AudioMixer, PitchOutsideWhatTheMixerPlaysIsClampedAndLoggedOnce) {
    LogCapture log;
    AudioMixer mixer(kRate);
    struct Case {
        float requested;
        float played;
    };
    for (const Case& c : {Case{5.0f, 3.0f}, Case{3.5f, 3.0f}, Case{0.0f, 0.1f}, Case{-1.0f, 0.1f}, Case{0.05f, 0.1f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}, Case{1.25f, 1.25f}})
        EXPECT_EQ(mixer.ClampPitch(c.requested), c.played) << c.requested;
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_NE(log.Warnings()[0].find("pitch 5 is above what the mixer plays; clamped to 3"), std::string::npos);
    EXPECT_NE(log.Warnings()[1].find("pitch 0 is below what the mixer plays; clamped to 0.1"), std::string::npos);

    // A voice asked for 10× plays at 3×: its 300 samples last 100 frames.
    VoiceHandle v = mixer.Play(Constant(0.5f, 300), {1.0f, 10.0f, false});
    Pull(mixer, 99);
    EXPECT_TRUE(mixer.IsPlaying(v));
    Pull(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST(AudioMixer, MissingOrEmptyClipsAreRefusedAndAFullMixerDropsSoundsWithOneWarning) {
    LogCapture log;
    AudioMixer mixer(kRate, 4);
    EXPECT_FALSE(mixer.Play(nullptr, {}).IsValid());
    EXPECT_FALSE(mixer.Play(std::make_shared<AudioClip>("empty", kRate, std::vector<float>{}), {}).IsValid());
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < 6; ++i) voices.push_back(mixer.Play(Constant(0.1f, 100), {}));
    EXPECT_EQ(std::count_if(voices.begin(), voices.end(), [](VoiceHandle v) { return v.IsValid(); }), 4);
    EXPECT_EQ(log.Warnings().size(), 1u);
    Pull(mixer, 100);
    EXPECT_TRUE(mixer.Play(Constant(0.1f, 100), {}).IsValid());   // ended voices are free again
}

TEST(AudioMixer, AStaleHandleNeverReachesTheVoiceThatTookItsPlace) {
    AudioMixer mixer(kRate, 1);
    AudioMixer other(kRate, 1);
    VoiceHandle old = mixer.Play(Constant(0.1f, 10), {});
    Pull(mixer, 10);
    VoiceHandle current = mixer.Play(Constant(0.5f, 1000), {1.0f, 1.0f, true});
    ASSERT_EQ(current.slot, old.slot);
    mixer.Stop(old);
    mixer.SetVolume(old, 0.0f);
    other.Stop(current);   // a handle of another mixer
    EXPECT_FALSE(mixer.IsPlaying(old));
    EXPECT_FALSE(other.IsPlaying(current));
    EXPECT_TRUE(mixer.IsPlaying(current));
    EXPECT_FLOAT_EQ(Pull(mixer, 4)[3], 0.5f);
}

TEST(AudioMixer, AVoiceKeepsItsClipAliveUntilItHasEnded) {
    AudioMixer mixer(kRate);
    auto clip = Constant(0.5f, 1000);
    std::weak_ptr<AudioClip> watch = clip;
    VoiceHandle v = mixer.Play(clip, {});
    clip.reset();
    mixer.Collect();
    EXPECT_FALSE(watch.expired());
    EXPECT_FLOAT_EQ(Pull(mixer, 600)[599], 0.5f);
    mixer.Stop(v);
    mixer.Collect();
    EXPECT_FALSE(watch.expired());   // the audio side has not seen the stop yet
    Pull(mixer, 100);
    mixer.Collect();
    EXPECT_TRUE(watch.expired());
}

TEST(AudioMixer, EveryChannelOfTheOutputGetsTheMonoMix) {
    AudioMixer mixer(kRate);
    mixer.Play(Ramp(2000), {});
    auto out = Pull(mixer, 1500, 2);   // more than one internal block
    for (int i : {0, 1, 511, 512, 1499}) {
        EXPECT_NEAR(out[static_cast<size_t>(2 * i)], AudioMixer::Limit(0.001f * static_cast<float>(i)), 1e-5f) << i;
        EXPECT_EQ(out[static_cast<size_t>(2 * i)], out[static_cast<size_t>(2 * i + 1)]) << i;
    }
}

// The game thread starts, changes and stops voices while another thread renders, as SDL's callback does.
// The headless device's clock must end voices on the very frame the mix would, and hand the voice back
// as the mix does. The mix is pulled one frame at a time to find that frame; the clock is advanced in
// uneven jumps to the frame before it (still playing), then one more (ended).
TEST(AudioMixer, AClockEndsEveryVoiceOnTheFrameTheMixWouldWithoutReadingASample) {
    struct Case {
        const char* name;
        size_t samples;
        float pitch;
        bool loop;
        int64_t changeAt;                           // frame after which the change comes (0: none)
        void (*change)(AudioMixer&, VoiceHandle);
    };
    const Case cases[] = {
        {"one-shot at pitch 1", 5000, 1.0f, false, 0, nullptr},
        {"one-shot at an odd pitch", 4999, 1.37f, false, 0, nullptr},
        {"slowest pitch", 3001, 0.1f, false, 0, nullptr},
        {"pitch raised midway", 20000, 1.0f, false, 7000, [](AudioMixer& m, VoiceHandle v) { m.SetPitch(v, 2.9f); }},
        {"loop let go", 2000, 1.21f, true, 9001, [](AudioMixer& m, VoiceHandle v) { m.SetLoop(v, false); }},
        {"stopped", 100000, 1.0f, false, 2500, [](AudioMixer& m, VoiceHandle v) { m.Stop(v); }},
        {"one-sample loop at top pitch let go", 1, 3.0f, true, 300, [](AudioMixer& m, VoiceHandle v) { m.SetLoop(v, false); }},
    };
    // Jumps of a frame of 60 per second, a buffer, and odd amounts, until `frames` are done.
    auto advance = [](AudioMixer& clock, int64_t frames) {
        const int64_t jumps[] = {735, 512, 1999, 3, 4410};
        for (size_t i = 0; frames > 0; ++i) {
            const int64_t n = std::min(frames, jumps[i % std::size(jumps)]);
            clock.Advance(n);
            frames -= n;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Ramp(c.samples, 1e-6f);
        AudioMixer mix(kRate, 1, AudioMixer::Mode::Mix);
        VoiceHandle a = mix.Play(clip, {1.0f, c.pitch, c.loop});
        int64_t end = 0;
        while (mix.IsPlaying(a) && end < 10 * kRate) {
            Pull(mix, 1);
            if (++end == c.changeAt) c.change(mix, a);
        }
        ASSERT_LT(end, 10 * kRate) << "the case never ends";

        AudioMixer clock(kRate, 1, AudioMixer::Mode::Clock);
        VoiceHandle b = clock.Play(clip, {1.0f, c.pitch, c.loop});
        int64_t done = 0;
        if (c.changeAt > 0 && c.changeAt <= end) {
            advance(clock, c.changeAt);
            c.change(clock, b);
            done = c.changeAt;
        }
        if (done != end) {
            advance(clock, end - 1 - done);
            EXPECT_TRUE(clock.IsPlaying(b)) << "ended before frame " << end;
            clock.Advance(1);
        }
        EXPECT_FALSE(clock.IsPlaying(b)) << "still playing at frame " << end;
        // Both hand the voice back once the audio side has seen the end: the one voice plays again.
        Pull(mix, 1);
        clock.Advance(1);
        EXPECT_TRUE(mix.Play(clip, {}).IsValid());
        EXPECT_TRUE(clock.Play(clip, {}).IsValid()) << "the clock kept the voice";
    }
    // The clock's own output, should anything pull it, is silence.
    AudioMixer clock(kRate, 4, AudioMixer::Mode::Clock);
    clock.Play(Constant(0.5f, 1000), {});
    for (float v : Pull(clock, 64, 2)) ASSERT_EQ(v, 0.0f);
}

// Voices are kept in words of 64: every voice of a mixer wider than one word is heard, ends when its
// clip does, and plays again when its slot is reused, whether or not the ones beside it are busy.
TEST(AudioMixer, EveryVoiceOfAWideMixerPlaysEndsAndIsTakenAgain) {
    constexpr int kVoices = 130;
    constexpr float kLevel = 1.0f / 1024.0f;   // exact sums, far below the limiter's knee
    for (AudioMixer::Mode mode : {AudioMixer::Mode::Mix, AudioMixer::Mode::Clock}) {
        SCOPED_TRACE(mode == AudioMixer::Mode::Mix ? "mix" : "clock");
        AudioMixer mixer(kRate, kVoices, mode);
        std::vector<VoiceHandle> voices;
        // Voice i lasts 10 * (i + 1) frames.
        for (int i = 0; i < kVoices; ++i) voices.push_back(mixer.Play(Constant(kLevel, 10 * static_cast<size_t>(i + 1)), {}));
        ASSERT_EQ(mixer.PlayingCount(), kVoices);
        for (int frame = 0; frame < 10 * kVoices; frame += 10) {
            const int stillPlaying = kVoices - frame / 10;   // at the block's last frame
            const auto out = Pull(mixer, 10);
            if (mode == AudioMixer::Mode::Mix) {
                ASSERT_FLOAT_EQ(out.back(), kLevel * static_cast<float>(stillPlaying)) << "at frame " << frame + 9;
            }
            for (int i = 0; i < kVoices; ++i)
                ASSERT_EQ(mixer.IsPlaying(voices[static_cast<size_t>(i)]), i > frame / 10) << "voice " << i << " after frame " << frame + 9;
        }
        EXPECT_EQ(mixer.PlayingCount(), 0);
        // Every voice is free again; a new sound takes the first and, with the first two words busy, the last.
        mixer.Collect();
        VoiceHandle first = mixer.Play(Constant(kLevel, 100), {});
        EXPECT_EQ(first.slot, 0u);
        std::vector<VoiceHandle> fill;
        for (int i = 1; i < kVoices - 1; ++i) fill.push_back(mixer.Play(Constant(kLevel, 1000), {}));
        std::weak_ptr<AudioClip> lastClip;
        VoiceHandle last;
        {
            auto clip = Constant(2 * kLevel, 50);
            lastClip = clip;
            last = mixer.Play(clip, {});
        }
        ASSERT_EQ(last.slot, static_cast<uint32_t>(kVoices - 1));
        const auto out = Pull(mixer, 60);
        if (mode == AudioMixer::Mode::Mix) {
            EXPECT_FLOAT_EQ(out[49], kLevel * static_cast<float>(kVoices + 1));
            EXPECT_FLOAT_EQ(out[50], kLevel * static_cast<float>(kVoices - 1));
        }
        EXPECT_FALSE(mixer.IsPlaying(last));
        EXPECT_TRUE(mixer.IsPlaying(first));
        EXPECT_FALSE(lastClip.expired()) << "let go of before Collect";
        mixer.Collect();
        EXPECT_TRUE(lastClip.expired()) << "the ended voice's clip is still held";
    }
}

TEST(AudioMixerThread, PlaysChangesAndStopsWhileTheAudioThreadRenders) {
    AudioMixer mixer(kRate, 32);
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::atomic<bool> overshoot{false};
    std::thread audio([&] {
        std::vector<float> buffer(256 * 2);
        while (running.load()) {
            mixer.Mix(buffer.data(), 256, 2);
            for (float s : buffer)
                if (!(std::fabs(s) <= 1.0f)) overshoot.store(true);   // the limiter holds under any mix
            blocks.fetch_add(1);
            std::this_thread::yield();
        }
    });

    std::vector<std::weak_ptr<AudioClip>> clips;
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < 2000; ++i) {
        auto clip = Constant(0.3f, 50 + static_cast<size_t>(i % 7) * 40);
        clips.push_back(clip);
        VoiceHandle v = mixer.Play(std::move(clip), {0.5f, 0.5f + 0.25f * static_cast<float>(i % 8), i % 50 == 0});
        if (v.IsValid()) voices.push_back(v);
        if (i % 3 == 0 && !voices.empty()) mixer.SetVolume(voices[voices.size() / 2], 0.9f);
        if (i % 5 == 0 && !voices.empty()) mixer.SetPitch(voices.back(), 2.0f);
        if (i % 11 == 0 && !voices.empty()) mixer.Stop(voices[static_cast<size_t>(i) % voices.size()]);
        if (i % 50 == 25) mixer.StopAll();   // the loops, among others
        if (i % 10 == 0) mixer.Collect();
        if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    mixer.StopAll();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        mixer.Collect();
        if (std::all_of(clips.begin(), clips.end(), [](const auto& w) { return w.expired(); })) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running.store(false);
    audio.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_FALSE(overshoot.load());
    EXPECT_EQ(mixer.PlayingCount(), 0);
    EXPECT_TRUE(std::all_of(clips.begin(), clips.end(), [](const auto& w) { return w.expired(); }));
    for (VoiceHandle v : voices) EXPECT_FALSE(mixer.IsPlaying(v));
}

}  // namespace
