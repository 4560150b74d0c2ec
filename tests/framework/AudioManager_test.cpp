// The audio manager built from the shipped template, on the null device: what each channel plays (read
// back from the device's records), the rising-pitch ladder, the sound and music switches and the loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::AudioManager;
using Record = Engine::NullAudioDevice::Record;
using TestSupport::StepFrames;

namespace {

// Closes the null device once the runtime and its sources are gone.
struct DeviceGuard {
    ~DeviceGuard() { Engine::Audio::Shutdown(); }
};

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = rt.GetScene().Instantiate("managers/AudioManager").GetComponent<AudioManager>();
        ASSERT_NE(audio, nullptr);
        audio->Construct();
        coin = Engine::Audio::LoadClip("coin");
        tap = Engine::Audio::LoadClip("tap");
        music = Engine::Audio::LoadClip("music");
        win = Engine::Audio::LoadClip("win");
    }

    std::vector<Record> On(const std::string& channel) const {
        std::vector<Record> out;
        for (const auto& r : device.Records())
            if (r.channel == channel) out.push_back(r);
        return out;
    }
    std::vector<float> PitchesOn(const std::string& channel) const {
        std::vector<float> out;
        for (const auto& r : On(channel)) out.push_back(r.pitch);
        return out;
    }

    DeviceGuard guard;
    TestSupport::ShippedContent shipped;
    Engine::NullAudioDevice& device = Engine::Audio::UseNullDevice();
    Engine::Runtime rt;
    AudioManager* audio = nullptr;
    std::shared_ptr<Engine::AudioClip> coin, tap, music, win;
};

TEST_F(AudioManagerTest, RepeatsOfOneClipClimbUntilAnotherClipOrAResetStartsTheLadderAgain) {
    struct Step {
        const char* play;   // a clip name, or "reset"
        float pitch;        // expected pitch of that play
    };
    const std::vector<Step> steps = {
        {"coin", 1.00f}, {"coin", 1.05f}, {"coin", 1.10f},   // one chain climbs
        {"tap", 1.00f},                                      // another clip starts from the bottom
        {"coin", 1.00f}, {"coin", 1.05f},                    // and so does the first one again
        {"reset", 0.0f}, {"coin", 1.00f},                    // the level-load reset
        {"coin", 1.05f},
    };
    std::vector<float> expected;
    for (const auto& s : steps) {
        if (std::string(s.play) == "reset") {
            audio->ResetPitch();
            EXPECT_TRUE(audio->PitchKey().empty());
            EXPECT_FLOAT_EQ(audio->PitchValue(), 1.0f);
            continue;
        }
        audio->PlaySfxAudioWithPitch(std::string(s.play) == "coin" ? coin : tap);
        expected.push_back(s.pitch);
        StepFrames(rt, 3);
    }
    const auto played = PitchesOn("SfxWithPitch");
    ASSERT_EQ(played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i) EXPECT_NEAR(played[i], expected[i], 1e-4) << "play " << i;
    // The plain effect channel always plays at 1, whatever the ladder says.
    audio->PlaySfxAudio(coin);
    ASSERT_EQ(On("Sfx").size(), 1u);
    EXPECT_FLOAT_EQ(On("Sfx")[0].pitch, 1.0f);
}

TEST_F(AudioManagerTest, ALongChainSettlesAtThreeTimesWithoutAskingTheMixerForMore) {
    Engine::LogCapture log;
    for (int i = 0; i < 60; ++i) {
        audio->PlaySfxAudioWithPitch(coin);
        EXPECT_LE(audio->sfxAudioSourceWithPitch->pitch, AudioManager::kMaxPitch) << "play " << i;
        StepFrames(rt, 2);
    }
    const auto played = PitchesOn("SfxWithPitch");
    ASSERT_EQ(played.size(), 60u);
    EXPECT_NEAR(played[39], 2.95f, 1e-3);   // 1 + 39 steps of 0.05
    for (size_t i = 41; i < played.size(); ++i) EXPECT_FLOAT_EQ(played[i], 3.0f) << "play " << i;
    EXPECT_FLOAT_EQ(audio->PitchValue(), 3.0f);
    EXPECT_FALSE(log.Contains("above what the mixer plays")) << "the ladder left its clamping to the mixer";
}

TEST_F(AudioManagerTest, EachChannelPlaysOnItsOwnSourceAtItsVolumeAndRaisesItsOwnEvent) {
    std::vector<std::string> started;
    std::vector<Engine::Connection> keep;
    keep.push_back(audio->OnSfxAudioClipStarted.Add([&] { started.push_back("Sfx"); }));
    keep.push_back(audio->OnSfxAudioClipWithPitchStarted.Add([&] { started.push_back("SfxWithPitch"); }));
    keep.push_back(audio->OnUIAudioClipStarted.Add([&] { started.push_back("UI"); }));
    keep.push_back(audio->OnSoundTrackAudioClipStarted.Add([&] { started.push_back("Soundtrack"); }));
    keep.push_back(audio->OnContinuousAudioClipStarted.Add([&] { started.push_back("Continuous"); }));

    audio->PlaySfxAudio(win);
    audio->PlaySfxAudioWithPitch(coin);
    audio->PlayUIAudio(tap);
    audio->PlaySoundTrackAudio(music);
    audio->PlayContinuousSound(tap);
    StepFrames(rt, 1);

    struct Expect {
        const char* channel;
        const char* clip;
        float volume;   // the shipped template's mix
        bool loop;
    };
    const std::vector<Expect> table = {
        {"Sfx", "win", 0.8f, false},          {"SfxWithPitch", "coin", 0.7f, false}, {"UI", "tap", 0.9f, false},
        {"Soundtrack", "music", 0.4f, true},  {"Continuous", "tap", 0.6f, true},
    };
    for (const auto& e : table) {
        auto records = On(e.channel);
        ASSERT_EQ(records.size(), 1u) << e.channel;
        EXPECT_EQ(records[0].clip, e.clip) << e.channel;
        EXPECT_FLOAT_EQ(records[0].volume, e.volume) << e.channel;
        EXPECT_EQ(records[0].loop, e.loop) << e.channel;
        EXPECT_FALSE(records[0].muted) << e.channel;
    }
    EXPECT_EQ(started, (std::vector<std::string>{"Sfx", "SfxWithPitch", "UI", "Soundtrack", "Continuous"}));

    // A manager that is disabled (the scene going away) lets go of every listener.
    audio->SetEnabled(false);
    for (auto* e : {&audio->OnSfxAudioClipStarted, &audio->OnSfxAudioClipWithPitchStarted, &audio->OnUIAudioClipStarted,
                    &audio->OnSoundTrackAudioClipStarted, &audio->OnContinuousAudioClipStarted})
        EXPECT_FALSE(e->HasListeners());
}

TEST_F(AudioManagerTest, TheMusicLoopsAndTheMusicSwitchStopsKeepsAndResumesIt) {
    std::vector<int> starts;
    auto c = audio->OnSoundTrackAudioClipStarted.Add([&] { starts.push_back(1); });
    auto* source = audio->soundTrackAudioSource.Get();
    ASSERT_NE(source, nullptr);

    audio->PlaySoundTrackAudio(music);
    StepFrames(rt, 60 * 10);   // longer than the eight-second track
    EXPECT_TRUE(source->IsPlaying()) << "the music ended instead of looping";
    EXPECT_EQ(On("Soundtrack").size(), 1u);

    // Switching it on while it plays does not start it again.
    audio->SetDisableMusic(false);
    audio->PlaySoundTrackAudio();
    EXPECT_EQ(On("Soundtrack").size(), 1u);

    audio->SetDisableMusic(true);
    EXPECT_FALSE(source->IsPlaying());
    // A track chosen while the music is off is kept, not played...
    audio->PlaySoundTrackAudio(music);
    StepFrames(rt, 2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(On("Soundtrack").size(), 1u);
    // ...and starts when the music is switched on.
    audio->SetDisableMusic(false);
    StepFrames(rt, 1);
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(On("Soundtrack").size(), 2u);
    EXPECT_TRUE(On("Soundtrack")[1].loop);
    EXPECT_EQ(starts.size(), 2u);

    // The sound switch leaves the music alone.
    audio->SetDisableAudio(true);
    EXPECT_TRUE(source->IsPlaying());

    audio->StopSoundtrackAudio(true);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->clip, nullptr);
    audio->SetDisableMusic(false);   // nothing left to play: silent, and no fault
    EXPECT_EQ(On("Soundtrack").size(), 2u);
}

TEST_F(AudioManagerTest, TheSoundSwitchSilencesEveryEffectChannelAndSwitchingBackOnPlaysAgain) {
    std::vector<int> starts;
    std::vector<Engine::Connection> keep;
    for (auto* e : {&audio->OnSfxAudioClipStarted, &audio->OnSfxAudioClipWithPitchStarted, &audio->OnUIAudioClipStarted,
                    &audio->OnContinuousAudioClipStarted})
        keep.push_back(e->Add([&] { starts.push_back(1); }));

    audio->PlaySfxAudio(win);
    audio->PlayUIAudio(win);
    audio->PlaySfxAudioWithPitch(coin);
    audio->PlayContinuousSound(tap);
    StepFrames(rt, 1);
    EXPECT_EQ(starts.size(), 4u);
    device.ClearRecords();

    // Switching off cuts what is ringing...
    audio->SetDisableAudio(true);
    EXPECT_FALSE(audio->sfxAudioSource->IsPlaying());
    EXPECT_FALSE(audio->uiAudioSource->IsPlaying());
    EXPECT_FALSE(audio->sfxAudioSourceWithPitch->IsPlaying());
    EXPECT_FALSE(audio->continuousAudioSourceSample->IsPlaying());
    // ...and nothing new starts, nor is announced; the ladder does not move either.
    const float pitchBefore = audio->PitchValue();
    audio->PlaySfxAudio(win);
    audio->PlayUIAudio(tap);
    audio->PlaySfxAudioWithPitch(coin);
    audio->PlayContinuousSound(coin);
    StepFrames(rt, 2);
    EXPECT_TRUE(device.Records().empty());
    EXPECT_EQ(starts.size(), 4u);
    EXPECT_FLOAT_EQ(audio->PitchValue(), pitchBefore);

    // On again: the loop resumes with the last clip it was given, and effects play.
    audio->SetDisableAudio(false);
    audio->PlaySfxAudio(win);
    StepFrames(rt, 1);
    ASSERT_EQ(On("Continuous").size(), 1u);
    EXPECT_EQ(On("Continuous")[0].clip, "coin");
    EXPECT_FALSE(On("Continuous")[0].muted);
    EXPECT_EQ(On("Sfx").size(), 1u);
}

TEST_F(AudioManagerTest, TheLoopRunsWhileItIsAskedForAndTheAutoStopEndsItOnceRequestsStop) {
    auto* loop = audio->continuousAudioSourceSample.Get();
    audio->PlayContinuousSound(tap);
    audio->StopContinuousSoundRoutine();
    audio->StopContinuousSoundRoutine();   // a second request does not run a second timer
    EXPECT_TRUE(audio->ContinuousRoutinePlaying());

    // Asked for every frame for a second: it keeps playing, from the one start.
    for (int i = 0; i < 60; ++i) {
        audio->PlayContinuousSound();
        StepFrames(rt, 1);
    }
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(On("Continuous").size(), 1u);

    // No more requests: it stops within a few frames of 0.2 seconds, and lets go of its clip.
    StepFrames(rt, 10);
    EXPECT_TRUE(loop->IsPlaying()) << "stopped before 0.2 s";
    StepFrames(rt, 4);
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(audio->ContinuousRoutinePlaying());
    EXPECT_EQ(loop->clip, nullptr);
    EXPECT_TRUE(loop->mute);
}

TEST_F(AudioManagerTest, StopAllSilencesEveryChannel) {
    audio->PlaySfxAudio(win);
    audio->PlaySfxAudioWithPitch(coin);
    audio->PlayUIAudio(tap);
    audio->PlaySoundTrackAudio(music);
    audio->PlayContinuousSound(tap);
    StepFrames(rt, 1);
    audio->StopAllAudioSources();
    for (auto* s : {&audio->sfxAudioSource, &audio->sfxAudioSourceWithPitch, &audio->uiAudioSource,
                    &audio->soundTrackAudioSource, &audio->continuousAudioSourceSample})
        EXPECT_FALSE((*s)->IsPlaying()) << (*s)->Channel();
    EXPECT_TRUE(audio->continuousAudioSourceSample->mute);
}

// A manager whose channels were never wired (or whose sources were destroyed) is quiet, not broken.
class AudioManagerWiringTest : public ::testing::Test {
protected:
    DeviceGuard guard;
    TestSupport::TempContent content{"audio-wiring"};
    Engine::NullAudioDevice& device = Engine::Audio::UseNullDevice();
    Engine::Runtime rt;
};

TEST_F(AudioManagerWiringTest, MissingChannelsAndClipsAreReportedOncePerChannelAndSkipped) {
    content.Write("audio/blip.json", R"({"layers": [{"type": "tone", "frequency": 880, "duration": 0.05}]})");
    content.Write("templates/Audio.json", R"({"components": [{"type": "AudioManager",
        "uiAudioSource": {"path": "UI", "component": "AudioSource"}}],
        "children": [{"name": "UI", "components": [{"type": "AudioSource"}]}]})");
    auto* audio = rt.GetScene().Instantiate("Audio").GetComponent<AudioManager>();
    audio->Construct();
    auto blip = Engine::Audio::LoadClip("blip");
    int started = 0;
    auto c = audio->OnSfxAudioClipStarted.Add([&] { ++started; });

    Engine::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        audio->PlaySfxAudio(blip);
        audio->PlaySfxAudioWithPitch(blip);
        audio->PlaySoundTrackAudio(blip);
        audio->PlayContinuousSound(blip);
        audio->PlayUIAudio(nullptr);
        audio->StopAllAudioSources();
        audio->SetDisableAudio(round == 0);
        audio->SetDisableMusic(false);
        StepFrames(rt, 1);
    }
    EXPECT_EQ(started, 0) << "a channel that is not there started nothing";
    const auto warnings = log.Warnings();
    EXPECT_EQ(warnings.size(), 5u) << ::testing::PrintToString(warnings);
    for (const char* field : {"sfxAudioSource", "sfxAudioSourceWithPitch", "soundTrackAudioSource", "continuousAudioSourceSample"})
        EXPECT_TRUE(log.Contains(std::string("the ") + field + " channel is missing")) << field;
    EXPECT_TRUE(log.Contains("without a clip was sent to uiAudioSource"));
    EXPECT_TRUE(device.Records().empty());

    // The one wired channel still works, and loses nothing to the others.
    audio->PlayUIAudio(blip);
    EXPECT_EQ(device.Records().size(), 1u);

    // A source destroyed under the manager is reported as missing, once.
    Engine::Scene::Destroy(audio->uiAudioSource.Get());
    audio->PlayUIAudio(blip);
    audio->PlayUIAudio(blip);
    EXPECT_EQ(log.Warnings().size(), 6u);
    EXPECT_EQ(device.Records().size(), 1u);
}

}  // namespace
