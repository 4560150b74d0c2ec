// Sound-effect assets as game code uses them: PlaySfx gives the haptic pattern and plays the clip on the
// channel of its kind; random picks, clip-less and haptic-only sounds, missing managers, and the shipped
// assets.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/services/Haptics.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/PlayFx.hpp"
#include "framework/presentation/audio/SfxClipData.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::AudioSystem::SfxClipData;
using OrvaneCore::AudioSystem::SfxData;
using OrvaneCore::Managers::AudioManager;
using OrvaneCore::Managers::HapticManager;
using OrvaneCore::Managers::Singleton;
using OrvaneGame::InGame::PlayFx;
using Preset = Engine::HapticPatterns::PresetType;
using TestSupport::StepFrames;

namespace {

// Each fixture declares this as its first member. C++ destroys members in reverse order, so the
// shutdown runs after the runtime and its scene have been torn down, and no source outlives the
// device it plays on.
struct DeviceGuard {
    ~DeviceGuard() { Engine::Audio::Shutdown(); }
};

// The shipped audio and haptic managers in a running scene, with a recording haptics backend.
class AudioSfxTest : public ::testing::Test {
protected:
    // The singleton registry is emptied first because each test builds its own runtime and
    // managers. The recorder is made active before either manager is constructed, so it hears
    // every pulse from the start.
    void SetUp() override {
        Singleton::ResetAll();
        Engine::Haptics::SetActive(haptics);
        audio = rt.GetScene().Instantiate("managers/AudioManager").GetComponent<AudioManager>();
        hapticManager = rt.GetScene().Instantiate("managers/HapticManager").GetComponent<HapticManager>();
        audio->Construct();
        hapticManager->Construct();
    }
    // Takes the recorder out of the global haptics service, so a later test does not write into
    // this one's call list.
    void TearDown() override { Engine::Haptics::SetActive(nullptr); }

    // The presets the haptics service was told to play, in order.
    std::vector<Preset> Pulses() const {
        std::vector<Preset> out;
        // The backend records several kinds of call; one SetFallbackPreset entry is counted as one
        // pulse, and the others are ignored here.
        for (const auto& c : haptics->Calls())
            if (c.kind == Engine::RecordingHaptics::CallKind::SetFallbackPreset) out.push_back(c.preset);
        return out;
    }
    // Lets the haptic cool-down pass, so the next sound's pulse is not dropped.
    void CoolDown() { StepFrames(rt, 31); }

    DeviceGuard guard;
    TestSupport::ShippedContent shipped;
    // Initialised before the runtime below, so the null device is already the active one when the
    // scene creates its audio sources.
    Engine::NullAudioDevice& device = Engine::Audio::UseNullDevice();
    std::shared_ptr<Engine::RecordingHaptics> haptics = std::make_shared<Engine::RecordingHaptics>();
    Engine::Runtime rt;
    // Both managers belong to the scene. These pointers only look at them, and they dangle once a
    // test destroys the manager's object.
    AudioManager* audio = nullptr;
    HapticManager* hapticManager = nullptr;
};

// Plays the five assets one after another against the same managers. Each row names the channel,
// clip, volume, loop flag and haptic preset that the asset must produce.
TEST_F(AudioSfxTest, EveryShippedSoundPlaysOnItsChannelAtItsVolumeWithItsHapticPattern) {
    struct Case {
        const char* asset;
        const char* channel;
        const char* clip;
        float volume;
        bool loop;
        Preset pulse;   // None: the sound gives no vibration
    };
    const std::vector<Case> cases = {
        {"sfx/ButtonTap", "UI", "tap", 0.9f, false, Preset::Selection},
        {"sfx/Coin", "SfxWithPitch", "coin", 0.7f, false, Preset::LightImpact},
        {"sfx/LevelWin", "Sfx", "win", 0.8f, false, Preset::Success},
        {"sfx/LevelFail", "Sfx", "fail", 0.8f, false, Preset::Failure},
        {"sfx/Music", "Soundtrack", "music", 0.4f, true, Preset::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        // Both recorders are emptied per asset, so the check for exactly one record cannot be met
        // by the sound before.
        device.ClearRecords();
        haptics->Clear();
        Engine::Content::LoadAsset<SfxData>(c.asset)->PlaySfx();
        ASSERT_EQ(device.Records().size(), 1u);
        const auto& r = device.Records()[0];
        EXPECT_EQ(r.channel, c.channel);
        EXPECT_EQ(r.clip, c.clip);
        EXPECT_FLOAT_EQ(r.volume, c.volume);
        EXPECT_EQ(r.loop, c.loop);
        // For a sound without a pattern the whole call list must be empty, which is stricter than
        // Pulses(): no call of any kind may reach the backend.
        if (c.pulse == Preset::None) EXPECT_TRUE(haptics->Calls().empty());
        else EXPECT_EQ(Pulses(), std::vector<Preset>{c.pulse});
        CoolDown();
    }
}

// Runs every listed kind with a clip, then two kinds without one. All eight rows expect the
// HeavyImpact pulse, so the haptic part must not depend on whether anything is heard.
TEST_F(AudioSfxTest, EachKindReachesItsChannelAndHapticOnlyAndClipLessSoundsOnlyVibrate) {
    auto blip = Engine::Audio::LoadClip("tap");
    struct Case {
        SfxClipData::SfxType kind;
        bool withClip;
        const char* channel;   // nullptr: nothing plays
    };
    using K = SfxClipData::SfxType;
    const std::vector<Case> cases = {
        {K::InGameSfx, true, "Sfx"},       {K::InGameSfxWithPitch, true, "SfxWithPitch"}, {K::UI, true, "UI"},
        {K::Soundtrack, true, "Soundtrack"}, {K::Continuous, true, "Continuous"},        {K::HapticOnly, true, nullptr},
        {K::InGameSfx, false, nullptr},    {K::Continuous, false, nullptr},
    };
    for (const auto& c : cases) {
        // The trace number packs both inputs: the last digit is 1 with a clip and 0 without, and
        // the digits before it are the kind. A kind of value 2 with a clip reads 21.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.withClip);
        // The soundtrack and continuous channels loop, so without this stop they would still be
        // running in the next case.
        audio->StopAllAudioSources();
        device.ClearRecords();
        haptics->Clear();
        Engine::LogCapture log;
        PlayFx::PlaySfx(SfxClipData{c.withClip ? blip : nullptr, c.kind, Preset::HeavyImpact}, false);
        if (c.channel) {
            ASSERT_EQ(device.Records().size(), 1u);
            EXPECT_EQ(device.Records()[0].channel, c.channel);
        } else {
            EXPECT_TRUE(device.Records().empty());
        }
        EXPECT_EQ(Pulses(), std::vector<Preset>{Preset::HeavyImpact});
        // The audio manager warns when it is sent a sound without a clip. An empty log therefore
        // shows that clip-less sounds are held back before they get that far.
        EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
        CoolDown();
    }
}

// The sound switch belongs to the audio manager alone: no start event and no device record may
// appear, while the pulse still goes through.
TEST_F(AudioSfxTest, WithTheSoundOffTheHapticPatternStillComesAndNoClipStarts) {
    int started = 0;
    auto c = audio->OnSfxAudioClipWithPitchStarted.Add([&] { ++started; });
    audio->SetDisableAudio(true);
    Engine::Content::LoadAsset<SfxData>("sfx/Coin")->PlaySfx();
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(device.Records().empty());
    EXPECT_EQ(Pulses(), std::vector<Preset>{Preset::LightImpact});
}

// No frame passes between the first two calls. If None started the cool-down, the MediumImpact
// right after it would be dropped and the first check would fail.
TEST_F(AudioSfxTest, APatternOfNoneGivesNoPulseAndDoesNotSwallowTheNextOne) {
    PlayFx::PlayHaptic(Preset::None, false);
    PlayFx::PlayHaptic(Preset::MediumImpact, false);
    EXPECT_EQ(Pulses(), std::vector<Preset>{Preset::MediumImpact});
    PlayFx::VacuumStart();   // within the cool-down: dropped by the haptic manager
    CoolDown();
    PlayFx::VacuumStart();
    // Three real pulses were requested and two are listed, so the first VacuumStart was lost for
    // good and not queued until the cool-down ended.
    EXPECT_EQ(Pulses(), (std::vector<Preset>{Preset::MediumImpact, Preset::RigidImpact}));
}

// Removes the managers one at a time. Each absence may be logged once, however many sounds are
// played after it.
TEST_F(AudioSfxTest, WithoutManagersSoundsAndPulsesAreSkippedAndReportedOnce) {
    auto coin = Engine::Content::LoadAsset<SfxData>("sfx/Coin");
    // Both managers found once: whatever an earlier absence reported is behind us.
    coin->PlaySfx();
    CoolDown();
    device.ClearRecords();
    haptics->Clear();
    // Capturing starts only after a play with both managers present, so the warnings counted below
    // come from the removals.
    Engine::LogCapture log;

    // No audio manager: the pulse still comes.
    Engine::Scene::Destroy(&audio->gameObject());
    coin->PlaySfx();
    // Without this wait the second pulse would fall inside the cool-down, and the count below
    // would be 1 instead of 2.
    CoolDown();
    coin->PlaySfx();
    EXPECT_TRUE(device.Records().empty());
    EXPECT_EQ(Pulses().size(), 2u);

    // No haptic manager either: nothing at all, and one line for each missing manager.
    Engine::Scene::Destroy(&hapticManager->gameObject());
    // Played twice with both managers gone, so a warning repeated per call would show up as extra
    // lines in the exact comparison below.
    coin->PlaySfx();
    coin->PlaySfx();
    EXPECT_EQ(Pulses().size(), 2u);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"PlayFx: no AudioManager; sounds are skipped",
                                                        "PlayFx: no HapticManager; haptic patterns are skipped"}));
}

// Random picks and bad content, on content written by the test.
class AudioSfxContentTest : public ::testing::Test {
protected:
    // Writes three clips and a manager with only its effect channel wired. That is enough here,
    // because an asset that leaves out sfxType is an InGameSfx and goes to that channel.
    void SetUp() override {
        Singleton::ResetAll();
        // The three clips have the same content and differ only in name, which is what the device
        // records and the tests compare.
        for (const char* name : {"main", "one", "two"})
            content.Write(std::string("audio/") + name + ".json", R"({"layers": [{"type": "tone", "frequency": 660, "duration": 0.02}]})");
        content.Write("templates/Audio.json", R"({"components": [{"type": "AudioManager",
            "sfxAudioSource": {"path": "Sfx", "component": "AudioSource"}}],
            "children": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]})");
        rt.GetScene().Instantiate("Audio").GetComponent<AudioManager>()->Construct();
    }
    // A multiset keeps repeats but not order, so a test can count how often each clip was played
    // without depending on the random sequence.
    std::multiset<std::string> PlayedClips() const {
        std::multiset<std::string> out;
        for (const auto& r : device.Records()) out.insert(r.clip);
        return out;
    }

    DeviceGuard guard;
    TestSupport::TempContent content{"audio-sfx"};
    Engine::NullAudioDevice& device = Engine::Audio::UseNullDevice();
    Engine::Runtime rt;
};

TEST_F(AudioSfxContentTest, ARandomSoundPicksFromItsListAndAnEmptyListFallsBackToTheMainClip) {
    // The asset has a main clip as well as a list, so the test can show that the main clip is left
    // out while the list has entries.
    content.Write("assets/Random.json", R"({"type": "SfxData", "useRandomSfxClip": true,
        "clipData": {"sfxClip": "main"},
        "randomClipDataList": [{"sfxClip": "one"}, {"sfxClip": "two"}]})");
    content.Write("assets/EmptyRandom.json", R"({"type": "SfxData", "useRandomSfxClip": true,
        "clipData": {"sfxClip": "main"}, "randomClipDataList": []})");

    // A fixed seed makes the forty picks the same on every run. An even split would give about 20
    // each, so the bounds of more than 5 below leave wide room.
    Engine::Random::InitState(7);
    auto random = Engine::Content::LoadAsset<SfxData>("Random");
    EXPECT_TRUE(random->UseRandomSfxClip());
    EXPECT_EQ(random->RandomClipDataList().size(), 2u);
    for (int i = 0; i < 40; ++i) {
        random->PlaySfx();
        StepFrames(rt, 2);
    }
    auto played = PlayedClips();
    EXPECT_EQ(played.size(), 40u);
    EXPECT_EQ(played.count("main"), 0u);
    EXPECT_GT(played.count("one"), 5u);
    EXPECT_GT(played.count("two"), 5u);

    device.ClearRecords();
    Engine::LogCapture log;
    auto empty = Engine::Content::LoadAsset<SfxData>("EmptyRandom");
    for (int i = 0; i < 3; ++i) {
        // An empty list leaves nothing to pick from, so the sound must fall back to clipData.
        // Three plays give three main clips but a single warning, which names the asset.
        EXPECT_NO_THROW(empty->PlaySfx());
        StepFrames(rt, 2);
    }
    EXPECT_EQ(PlayedClips(), (std::multiset<std::string>{"main", "main", "main"}));
    EXPECT_EQ(log.Warnings().size(), 1u) << ::testing::PrintToString(log.Warnings());
    EXPECT_TRUE(log.Contains("EmptyRandom"));
}

TEST_F(AudioSfxContentTest, BrokenSoundAssetsAreContentErrorsNamingTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one thing: two unknown enum names, a clip that does not exist, a misspelt
    // key, and a bare string where the list expects an object.
    const std::vector<Case> cases = {
        {R"({"type": "SfxData", "clipData": {"sfxClip": "main", "sfxType": "Loud"}})", "unknown value 'Loud'"},
        {R"({"type": "SfxData", "clipData": {"sfxClip": "main", "hapticType": "Rumble"}})", "unknown value 'Rumble'"},
        {R"({"type": "SfxData", "clipData": {"sfxClip": "nowhere"}})", "clip 'nowhere' could not be loaded"},
        {R"({"type": "SfxData", "clipData": {"clip": "main"}})", "unknown key 'clip'"},
        {R"({"type": "SfxData", "randomClipDataList": ["main"]})", "expected {\"sfxClip\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives the cases the names Bad0 to Bad4, so no case loads the asset of
        // another.
        const std::string name = "Bad" + std::to_string(n++);
        content.Write("assets/" + name + ".json", c.json);
        try {
            Engine::Content::LoadAsset<SfxData>(name);
            // Records the failure without leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Every key may be left out: a silent sound with no pattern, which plays nothing and breaks nothing.
    content.Write("assets/Blank.json", R"({"type": "SfxData"})");
    auto blank = Engine::Content::LoadAsset<SfxData>("Blank");
    EXPECT_EQ(blank->clipData.sfxClip, nullptr);
    // These are the defaults for keys that are left out: no clip, the plain effect kind and no
    // pattern.
    EXPECT_EQ(blank->clipData.sfxType, SfxClipData::SfxType::InGameSfx);
    EXPECT_EQ(blank->clipData.hapticType, Preset::None);
    EXPECT_NO_THROW(blank->PlaySfx());
    EXPECT_TRUE(device.Records().empty());
}

}  // namespace
