// Sources in a running scene on the null device: what they play is recorded, and they stop playing when
// their clips end at the frame time the runtime is stepped with.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using TestSupport::StepFrames;

namespace {

// Runs sources in a real scene against a device that records plays. The order of the members
// matters: the null device is in place before the runtime is built, and destruction runs
// backwards, so the clips go first, then the runtime with its sources, then the temporary content,
// and guard last.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Half a second: 30 frames at 60 per second.
        content.Write("audio/beep.json", R"({"duration": 0.5, "layers": [{"type": "tone", "frequency": 440}]})");
        content.Write("audio/blip.json", R"({"duration": 0.1, "layers": [{"type": "tone", "frequency": 880}]})");
        beep = Audio::LoadClip("beep");
        blip = Audio::LoadClip("blip");
    }

    // The component belongs to the new object in the scene, so the reference must not be used once
    // that object has been destroyed and a frame stepped.
    AudioSource& Source(const std::string& name) { return rt.GetScene().CreateGameObject(name).AddComponent<AudioSource>(); }

    // Closes the device after the runtime (and its sources) are gone.
    struct DeviceGuard {
        ~DeviceGuard() { Audio::Shutdown(); }
    } guard;
    TestSupport::TempContent content{"audio-source"};
    NullAudioDevice& device = Audio::UseNullDevice();
    Runtime rt;
    // These are strong references of the fixture's own: a test that waits for a clip to be freed
    // has to reset them too.
    std::shared_ptr<AudioClip> beep, blip;
};

TEST_F(AudioSourceTest, TheNullDeviceRecordsEveryPlayWithClipChannelPitchAndVolume) {
    AudioSource& sfx = Source("Sfx");
    AudioSource& music = Source("MusicPlayer");
    music.channel = "music";
    music.clip = beep;
    music.loop = true;
    sfx.volume = 0.8f;
    sfx.pitch = 1.5f;

    StepFrames(rt, 2);
    // The one-shot scale multiplies the source's volume: 0.8 * 0.5 gives the 0.4 expected in the
    // first record.
    sfx.PlayOneShot(blip, 0.5f);
    music.Play();
    StepFrames(rt, 1);
    // Set before the play and after the third frame, so the last record must carry both the mute
    // and frame number 3.
    sfx.mute = true;
    sfx.PlayOneShot(beep);

    const auto& r = device.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].clip, "blip");
    EXPECT_EQ(r[0].channel, "Sfx");   // the object's name unless a channel is set
    EXPECT_FLOAT_EQ(r[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(r[0].volume, 0.4f);
    EXPECT_FALSE(r[0].loop);
    EXPECT_EQ(r[0].frame, 2);
    EXPECT_NEAR(r[0].time, 2.0 / 60.0, 1e-4);
    EXPECT_EQ(r[1].clip, "beep");
    EXPECT_EQ(r[1].channel, "music");
    EXPECT_FLOAT_EQ(r[1].pitch, 1.0f);
    EXPECT_FLOAT_EQ(r[1].volume, 1.0f);
    EXPECT_TRUE(r[1].loop);
    EXPECT_EQ(r[2].frame, 3);
    EXPECT_TRUE(r[2].muted);
    // Muting is recorded beside the volume and does not zero it, so the source's 0.8 is still
    // there.
    EXPECT_FLOAT_EQ(r[2].volume, 0.8f);
    EXPECT_EQ(device.PlayCount(), 3u);
}

TEST_F(AudioSourceTest, TheNullDeviceKeepsTheNewestPlaysOfALongRun) {
    // A headless session that plays for hours must not hold every sound it ever played.
    AudioSource& sfx = Source("Sfx");
    // Several times the limit plus a remainder, so old records must have been dropped and the run
    // does not end on a multiple of the limit.
    const size_t played = NullAudioDevice::kMaxRecords * 3 + 5;
    for (size_t i = 0; i < played; ++i) {
        // The volume serves as a tag: play number i is recorded with i % 100 hundredths, which
        // lets the check below tell which plays were kept.
        sfx.volume = static_cast<float>(i % 100) / 100.0f;
        sfx.PlayOneShot(blip);
        if (i % 4 == 3) StepFrames(rt, 1);   // the blips end before the mixer's voices run out
    }
    const auto& r = device.Records();
    ASSERT_LE(r.size(), NullAudioDevice::kMaxRecords);
    ASSERT_GE(r.size(), NullAudioDevice::kMaxRecords / 2);
    // With n records kept, entry i must be play number played - n + i. If 25 plays had left 10
    // records, the first would be play 15 with volume 0.15. A gap or a wrong order shows up as a
    // wrong volume.
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_FLOAT_EQ(r[i].volume, static_cast<float>((played - r.size() + i) % 100) / 100.0f) << i;
    // The count covers dropped records as well, unlike the size of the list.
    EXPECT_EQ(device.PlayCount(), played);
}

TEST_F(AudioSourceTest, IsPlayingEndsOnTheFrameTheClipEnds) {
    struct Case {
        const char* how;
        float pitch;
        int frames;   // the 0.5 s clip at 1/60 s a frame
    };
    // The frame count is 0.5 s / pitch * 60: 30 at pitch 1, 15 at pitch 2 and 60 at pitch 0.5.
    // Both ways of playing must follow it.
    for (const Case& c : {Case{"Play", 1.0f, 30}, Case{"PlayOneShot", 1.0f, 30}, Case{"Play", 2.0f, 15},
                          Case{"PlayOneShot", 0.5f, 60}}) {
        SCOPED_TRACE(std::string(c.how) + " at pitch " + std::to_string(c.pitch));
        AudioSource& s = Source("Sfx");
        s.pitch = c.pitch;
        s.clip = beep;
        if (std::string(c.how) == "Play") s.Play();
        else s.PlayOneShot(beep);
        EXPECT_TRUE(s.IsPlaying());
        // Stopping one frame short and then stepping once more pins the end to an exact frame; a
        // clip that ends early fails here, one that ends late fails after the next step.
        StepFrames(rt, c.frames - 1);
        EXPECT_TRUE(s.IsPlaying());
        StepFrames(rt, 1);
        EXPECT_FALSE(s.IsPlaying());
        // Each pass makes its own object named Sfx, so the finished one is removed before the
        // next.
        Scene::Destroy(&s.gameObject());
    }
}

TEST_F(AudioSourceTest, AOneShotKeepsTheSourcePlayingAndStopEndsEverything) {
    AudioSource& s = Source("Sfx");
    s.clip = blip;
    s.Play();
    s.PlayOneShot(beep);
    s.PlayOneShot(beep);
    // Ten frames are about 0.17 s, past the 0.1 s clip but well short of the 0.5 s one-shots, so
    // exactly the two one-shots remain. Two plays of the same clip stack as separate voices.
    StepFrames(rt, 10);   // the clip (0.1 s) has ended, the one-shots play on
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(device.PlayingCount(), 2);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(device.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ALoopPlaysOnAndPlayRestartsItInsteadOfStackingAnother) {
    AudioSource& s = Source("Loop");
    s.clip = blip;
    s.loop = true;
    s.Play();
    // Two seconds is twenty times the length of the clip, so only looping can keep it playing.
    StepFrames(rt, 120);
    EXPECT_TRUE(s.IsPlaying());
    s.Play();
    EXPECT_EQ(device.PlayingCount(), 1);
    s.loop = false;   // let go while playing: it ends at the end of the clip
    // Play has just restarted the clip, so a whole pass of 0.1 s, or six frames, lies ahead; the
    // seventh is one frame to spare.
    StepFrames(rt, 7);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndPitchChangesReachVoicesThatAlreadyPlay) {
    // From here on the test reads only heard, since the fixture's device refers to the device that
    // was installed before this one.
    NullAudioDevice& heard = Audio::UseNullDevice(AudioMixer::Mode::Mix);   // what would be heard is mixed
    AudioSource& s = Source("Loop");
    s.clip = beep;
    s.loop = true;
    s.Play();
    StepFrames(rt, 3);
    const float full = heard.LastPeak();
    EXPECT_GT(full, 0.5f);

    s.mute = true;
    StepFrames(rt, 3);   // the change ramps in over a block, then silence
    EXPECT_EQ(heard.LastPeak(), 0.0f);
    EXPECT_TRUE(s.IsPlaying());   // muted is still playing
    s.mute = false;
    s.volume = 0.5f;
    StepFrames(rt, 3);
    // The value is compared with a fixed 0.5 and not with half of full, so the check does not
    // depend on how the limiter shaped the first reading.
    EXPECT_NEAR(heard.LastPeak(), 0.5f, 0.01f);   // below the limiter's knee: exactly half

    // A one-shot at double pitch from frame 10 on: the rest of the half second is over in 10 more frames.
    AudioSource& o = Source("Sfx");
    o.PlayOneShot(beep);
    StepFrames(rt, 10);
    // Ten frames at pitch 1 used up 10 of the clip's 30 frames. The other 20 pass at double speed
    // in 10, so the voice must live through nine more steps and end on the tenth.
    o.pitch = 2.0f;
    StepFrames(rt, 9);
    EXPECT_TRUE(o.IsPlaying());
    StepFrames(rt, 1);
    EXPECT_FALSE(o.IsPlaying());
}

TEST_F(AudioSourceTest, ASourceDestroyedOrDisabledWhilePlayingStopsItsVoicesAndLetsGoOfTheClips) {
    AudioSource& a = Source("A");
    AudioSource& b = Source("B");
    a.clip = beep;
    a.loop = true;
    a.Play();
    b.PlayOneShot(blip);
    // Four owners keep this clip alive: the fixture, the clip cache, the source's field and the
    // playing voice. The first three are dropped one by one below, so expiry then depends on the
    // voice alone.
    std::weak_ptr<AudioClip> watch = beep;
    beep.reset();
    Audio::ForgetClips();
    a.clip.reset();   // the voice alone keeps the clip now

    Scene::Destroy(&a.gameObject());
    b.SetEnabled(false);
    EXPECT_EQ(device.PlayingCount(), 0);
    EXPECT_FALSE(b.IsPlaying());
    // Stopping takes effect at once, but the clip is let go only during the next frame, which is
    // why the test steps before it expects expiry.
    EXPECT_FALSE(watch.expired());
    StepFrames(rt, 1);
    EXPECT_TRUE(watch.expired());

    LogCapture log;
    b.PlayOneShot(blip);   // a disabled source plays nothing
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_TRUE(log.Contains("AudioSource 'B' is not active; PlayOneShot skipped"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject& obj = rt.GetScene().CreateGameObject("Ambience");
    // The object is inactive while the component is added, so clip and playOnAwake are set before
    // the source is first enabled. On an active object it would be enabled with neither of them
    // set.
    obj.SetActive(false);
    AudioSource& s = obj.AddComponent<AudioSource>();
    s.clip = blip;
    s.playOnAwake = true;
    obj.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    s.SetEnabled(false);
    s.SetEnabled(true);
    // One play came from activating the object and one from enabling the component again.
    EXPECT_EQ(device.Records().size(), 2u);
}

TEST_F(AudioSourceTest, MissingOrEmptyClipsAreLoggedAndSkipped) {
    LogCapture log;
    AudioSource& s = Source("Sfx");
    s.Play();
    s.PlayOneShot(nullptr);
    // A clip object that exists but holds zero samples is a third case beside no clip and a null
    // one, with a message of its own. None of the three may leave a record.
    s.PlayOneShot(std::make_shared<AudioClip>("silence", Audio::kSampleRate, std::vector<float>{}));
    StepFrames(rt, 1);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(device.Records().empty());
    EXPECT_TRUE(log.Contains("AudioSource 'Sfx' has no clip to play"));
    EXPECT_TRUE(log.Contains("AudioSource 'Sfx': PlayOneShot without a clip"));
    EXPECT_TRUE(log.Contains("clip 'silence' has no samples; nothing played on 'Sfx'"));
}

TEST_F(AudioSourceTest, PitchIsClampedToWhatTheMixerPlaysAndTheFirstClampIsLogged) {
    LogCapture log;
    AudioSource& s = Source("Pitch");
    // Two values lie above the upper limit of 3 and two below the lower limit of 0.1. Zero and
    // negative pitches are raised to 0.1 and still play.
    for (float pitch : {5.0f, 4.0f, 0.0f, -2.0f}) {
        s.pitch = pitch;
        s.PlayOneShot(blip);
    }
    const auto& r = device.Records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_FLOAT_EQ(r[0].pitch, 3.0f);
    EXPECT_FLOAT_EQ(r[1].pitch, 3.0f);
    EXPECT_FLOAT_EQ(r[2].pitch, 0.1f);
    EXPECT_FLOAT_EQ(r[3].pitch, 0.1f);
    EXPECT_EQ(log.Warnings().size(), 2u);   // once above, once below
}

TEST_F(AudioSourceTest, AReplacedDeviceLeavesNoStaleVoiceBehind) {
    AudioSource& s = Source("Sfx");
    s.clip = beep;
    s.loop = true;
    s.Play();
    NullAudioDevice& fresh = Audio::UseNullDevice();
    // The loop was started on the replaced device, so the source must not report it as playing. It
    // is not carried over either: the new device holds one record, from the second Play.
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(fresh.Records().size(), 1u);
}

TEST_F(AudioSourceTest, AudioSourcesAndTheirClipsLoadFromTemplates) {
    // Covers the accepted forms of the clip field: a bare name, an object with a clip key, and
    // null for no clip.
    content.Write("templates/Jukebox.json", R"({"name": "Jukebox", "children": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "beep", "volume": 0.5, "loop": true,
                                          "playOnAwake": true, "channel": "music"}]},
        {"name": "Ui", "components": [{"type": "AudioSource", "clip": {"clip": "blip"}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": null}]}]})");
    GameObject& box = rt.GetScene().Instantiate("Jukebox");
    auto* music = box.transform().Find("Music")->gameObject().GetComponent<AudioSource>();
    auto* ui = box.transform().Find("Ui")->gameObject().GetComponent<AudioSource>();
    ASSERT_TRUE(music && ui);
    EXPECT_TRUE(music->IsPlaying());
    ASSERT_TRUE(ui->clip);
    EXPECT_EQ(ui->clip->Name(), "blip");
    EXPECT_FALSE(box.transform().Find("Quiet")->gameObject().GetComponent<AudioSource>()->clip);
    // Only Music sets playOnAwake; Ui has a clip but must stay silent after loading.
    ASSERT_EQ(device.Records().size(), 1u);
    EXPECT_EQ(device.Records()[0].channel, "music");
    EXPECT_FLOAT_EQ(device.Records()[0].volume, 0.5f);
}

TEST_F(AudioSourceTest, ABrokenClipReferenceIsAContentErrorNamingTheTemplateAndTheRecipe) {
    struct Case {
        const char* clip;
        std::vector<std::string> errors;
    };
    // The recipe is readable JSON but its tone has no frequency, so the error has to come from
    // checking the recipe and not from finding the file.
    content.Write("audio/broken.json", R"({"layers": [{"type": "tone", "duration": 1}]})");
    const Case cases[] = {
        {R"("nothere")", {"templates/Box.json: /components/0/clip: broken reference: clip 'nothere' could not be loaded",
                          "  audio/nothere.json: file not found"}},
        {R"("broken")", {"templates/Box.json: /components/0/clip: broken reference: clip 'broken' could not be loaded",
                         "  audio/broken.json: /layers/0: needs \"frequency\""}},
        {R"(3)", {"templates/Box.json: /components/0/clip: expected a clip name \"name\" or {\"clip\": \"name\"}, got a number"}},
        {R"({"asset": "beep"})",
         {"templates/Box.json: /components/0/clip: expected a clip name \"name\" or {\"clip\": \"name\"}, got an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // The case's text is pasted in as raw JSON, quotes included, so 3 arrives as a number and
        // not as a string. Each pass overwrites the same template.
        content.Write("templates/Box.json",
                      std::string(R"({"name": "Box", "components": [{"type": "AudioSource", "clip": )") + c.clip + "}]}");
        try {
            rt.GetScene().Instantiate("Box");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // The whole list is compared, so the order counts: first the template with the path to
            // the field, then the indented cause from the recipe.
            EXPECT_EQ(e.Errors(), c.errors);
        }
    }
}

// Plays started without any source still end on time once the runtime drives the device.
TEST_F(AudioSourceTest, TheAudioSystemAdvancesTheDeviceOnceAFrameByUnscaledTime) {
    // No source is created in this test, so the system that advances the device is requested by
    // hand.
    rt.Service<AudioSystem>();
    VoiceHandle v = device.Play(blip, {"direct"});
    Time::SetTimeScale(0.0f);   // a paused game still hears its sounds end
    // Five frames are about 0.083 s, short of the 0.1 s clip; the sixth reaches its end.
    StepFrames(rt, 5);
    EXPECT_TRUE(device.IsPlaying(v));
    StepFrames(rt, 1);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_NEAR(device.PlayedTime(), 0.1, 1e-4);
    // The time scale is global and would otherwise stay at zero for later tests in the process.
    Time::SetTimeScale(1.0f);

    // An absurd frame time plays a minute at most (every clip has ended by then) instead of stalling.
    VoiceHandle w = device.Play(beep, {"direct"});
    device.Update(1e9f);
    // A frame time that is not a number must add nothing: the total stays at 0.1 s from the six
    // frames plus the 60 s cap.
    device.Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(device.IsPlaying(w));
    EXPECT_NEAR(device.PlayedTime(), 60.1, 1e-3);
}

}  // namespace
