/*
 * Turns small JSON sound recipes into clips and measures the samples to check that they sound as
 * the recipe says. The fixture writes a recipe under audio/ in a temporary content folder and
 * loads it by name; the helpers then estimate pitch by counting sign changes and loudness by
 * taking peaks over short windows. The later tests cover when samples are made, when a loaded clip
 * is shared or replaced, and the exact error texts for bad recipes and names. All loads go through
 * the current content root, so a recipe must be written before it is loaded, and a second
 * temporary folder changes what the same name finds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

// Expected sample counts follow from this rate. The literal 22050 for half a second holds only at
// 44100 samples a second.
constexpr int kRate = Audio::kSampleRate;

// Sign changes between `from` and `to` seconds: twice the frequency for any of our waves.
int ZeroCrossings(std::span<const float> s, double from, double to) {
    // Only the end is clamped to the clip. A window that starts past the last sample leaves the
    // loop nothing to visit and gives 0.
    size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
    int n = 0;
    // Each sample is compared with the one before it, hence the start at a + 1. Zero counts as
    // positive, so a wave that lands exactly on 0 on its way up or down is counted once, not
    // twice.
    for (size_t i = a + 1; i < b; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

// A cycle changes sign twice. The count is whole, so short windows are coarse: over 0.05 s one
// crossing more or less moves the result by 10 Hz, over 0.08 s by 6.25 Hz. The tolerances of the
// callers have to leave room for that.
double FrequencyAround(std::span<const float> s, double from, double to) { return ZeroCrossings(s, from, to) / (2.0 * (to - from)); }

// Loudness at `t` seconds: the peak over the few milliseconds around it.
float PeakAround(std::span<const float> s, double t, double halfWidth = 0.001) {
    // The start is held at 0 before the cast, because converting a negative double to size_t is
    // undefined.
    size_t a = static_cast<size_t>(std::max(0.0, t - halfWidth) * kRate);
    size_t b = std::min(s.size(), static_cast<size_t>((t + halfWidth) * kRate));
    // An empty window reads as 0, the same as silence, so a check for quiet proves something only
    // if its window lies inside the clip.
    float p = 0.0f;
    for (size_t i = a; i < b; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// A half width of 1e9 seconds is cut down by the clamps in PeakAround to the whole clip, whatever
// its length.
float Peak(std::span<const float> s) { return PeakAround(s, 0.0, 1e9); }

// An envelope with no ramps, which keeps a layer at full level from its first sample to its last,
// so edges do not disturb crossing counts or peaks. It is one JSON member without commas: the
// recipe it is pasted into supplies the comma before it and the closing brace after it.
constexpr const char* kFlat = R"("envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0})";

// Each test gets its own content folder, so recipes with the same name in different tests do not
// meet.
class AudioRecipeTest : public ::testing::Test {
protected:
    // Loading a name a second time overwrites its recipe first, which is how the sharing test
    // changes a clip. A bad recipe throws ContentError out of here; tests that expect errors write
    // the file themselves.
    std::shared_ptr<AudioClip> Load(const std::string& name, const std::string& recipe) {
        content.Write("audio/" + name + ".json", recipe);
        return Audio::LoadClip(name);
    }
    // Must outlive the loads of the test: the content root points at this folder while it exists.
    TestSupport::TempContent content{"audio"};
};

TEST_F(AudioRecipeTest, AToneLastsItsDurationAtTheMixerRateForEveryWave) {
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        SCOPED_TRACE(wave);
        // The duration stands on the recipe and not on the layer, so the tone runs to the end of
        // the clip.
        auto clip = Load(std::string("beep_") + wave, std::string(R"({"duration": 0.5, "layers": [
            {"type": "tone", "wave": ")") + wave + R"(", "frequency": 441, )" + kFlat + "}]}");
        EXPECT_EQ(clip->Name(), std::string("beep_") + wave);
        EXPECT_EQ(clip->SampleRate(), kRate);
        EXPECT_EQ(clip->SampleCount(), 22050u);
        EXPECT_FLOAT_EQ(clip->Duration(), 0.5f);
        // 441 Hz for 0.5 s is 220.5 cycles, hence 441 sign changes; the margin of 2 covers the
        // ends of the clip.
        EXPECT_NEAR(ZeroCrossings(clip->Samples(), 0.0, 0.5), 441, 2);
        EXPECT_NEAR(Peak(clip->Samples()), 1.0f, 0.1f);
    }
}

TEST_F(AudioRecipeTest, ASweepMovesFromItsFirstToItsLastFrequency) {
    struct Case {
        const char* curve;
        double midFrequency;   // at 0.5 s
    };
    // Half way, a linear sweep is at the mean, (200 + 800) / 2 = 500 Hz, and an exponential one at
    // the geometric mean, sqrt(200 × 800) = 400 Hz. This is the point where the two curves are
    // told apart.
    for (const Case& c : {Case{"linear", 500.0}, Case{"exponential", 400.0}}) {
        SCOPED_TRACE(c.curve);
        auto clip = Load(std::string("sweep_") + c.curve, std::string(R"({"layers": [{"type": "sweep", "from": 200, "to": 800,
            "curve": ")") + c.curve + R"(", "duration": 1, )" + kFlat + "}]}");
        EXPECT_EQ(clip->SampleCount(), static_cast<size_t>(kRate));   // the clip lasts as long as its layer
        // One expectation serves both curves. Over the first 0.05 s the linear sweep averages 215
        // Hz and the exponential about 207; over the last 0.05 s they average 785 and about 773.
        EXPECT_NEAR(FrequencyAround(clip->Samples(), 0.0, 0.05), 210, 15);
        EXPECT_NEAR(FrequencyAround(clip->Samples(), 0.475, 0.525), c.midFrequency, 0.05 * c.midFrequency);
        EXPECT_NEAR(FrequencyAround(clip->Samples(), 0.95, 1.0), 790, 25);
    }
}

TEST_F(AudioRecipeTest, TheEnvelopeRisesDecaysHoldsAndReleases) {
    // At 2000 Hz a cycle takes 0.5 ms, so the 2 ms window of PeakAround holds about four of them
    // and its peak follows the envelope rather than the wave.
    auto clip = Load("shaped", R"({"layers": [{"type": "tone", "frequency": 2000, "duration": 0.5,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
    auto s = clip->Samples();
    struct Point {
        double t;
        float level;
    };
    // Attack runs to 0.1 s, decay to 0.2 s, and the release fills the last 0.1 s of the duration
    // instead of extending it. So 0.05 s is half way up (0.5), 0.15 s half way from 1 to 0.5
    // (0.75), 0.3 s on the sustain, and 0.45 s half way from 0.5 to 0 (0.25).
    for (const Point& p : {Point{0.05, 0.5f}, Point{0.1, 1.0f}, Point{0.15, 0.75f}, Point{0.3, 0.5f}, Point{0.45, 0.25f}}) {
        SCOPED_TRACE(p.t);
        EXPECT_NEAR(PeakAround(s, p.t), p.level, 0.03f);
    }
    EXPECT_LT(PeakAround(s, 0.0, 0.0005), 0.01f);   // starts from silence
    EXPECT_LT(std::fabs(s.back()), 0.01f);          // and ends in it
}

TEST_F(AudioRecipeTest, NotesFollowEachOtherWithRestsAndLongerBeats) {
    auto clip = Load("tune", R"({"layers": [{"type": "notes", "beat": 0.1, "notes": ["A4", "-", "A5:2", "C#5"],
        "envelope": {"attack": 0.002, "decay": 0, "sustain": 1, "release": 0.002}}]})");
    auto s = clip->Samples();
    // One beat for A4, one for the rest, two for A5 and one for C#5: five beats of 0.1 s.
    EXPECT_EQ(clip->SampleCount(), static_cast<size_t>(0.5 * kRate));
    // The windows stay 0.01 s inside each note, clear of its neighbours and of the 2 ms ramps.
    EXPECT_NEAR(FrequencyAround(s, 0.01, 0.09), 440, 15);
    EXPECT_LT(PeakAround(s, 0.15, 0.04), 1e-6f);   // the rest
    EXPECT_NEAR(FrequencyAround(s, 0.21, 0.39), 880, 15);
    EXPECT_NEAR(FrequencyAround(s, 0.41, 0.49), 554.37, 20);
}

TEST_F(AudioRecipeTest, LayersStartLateAndTheClipLastsUntilTheLastEnds) {
    auto clip = Load("late", R"({"gain": 0.5, "layers": [
        {"type": "tone", "frequency": 1000, "duration": 0.1},
        {"type": "noise", "start": 0.2, "duration": 0.1}]})");
    auto s = clip->Samples();
    // The noise starts at 0.2 s and lasts 0.1 s, so it sets the end at 0.3 s; the gap between 0.1
    // and 0.2 s must be silent.
    EXPECT_EQ(clip->SampleCount(), static_cast<size_t>(0.3 * kRate));
    EXPECT_NEAR(PeakAround(s, 0.05), 0.5f, 0.02f);   // the recipe's gain
    EXPECT_LT(PeakAround(s, 0.15, 0.04), 1e-6f);
    EXPECT_GT(PeakAround(s, 0.25, 0.04), 0.3f);
    EXPECT_LE(Peak(s), 0.5f + 1e-6f);
}

TEST_F(AudioRecipeTest, NoiseIsTheSameOnEveryLoadAndPinkIsDarkerThanWhite) {
    auto white = Load("white", R"({"layers": [{"type": "noise", "duration": 0.5, "seed": 7}]})");
    auto again = Load("white2", R"({"layers": [{"type": "noise", "duration": 0.5, "seed": 7}]})");
    auto other = Load("white3", R"({"layers": [{"type": "noise", "duration": 0.5, "seed": 8}]})");
    auto pink = Load("pink", R"({"layers": [{"type": "noise", "color": "pink", "duration": 0.5, "seed": 7}]})");
    // std::equal reads as many samples from the second clip as the first one has, so the clips
    // compared here need the same duration.
    EXPECT_TRUE(std::equal(white->Samples().begin(), white->Samples().end(), again->Samples().begin()));
    EXPECT_FALSE(std::equal(white->Samples().begin(), white->Samples().end(), other->Samples().begin()));
    // Neighbouring samples of darker noise are alike: the mean square step is a smaller share of the power.
    auto stepShare = [](std::span<const float> s) {
        double steps = 0.0, power = 0.0;
        for (size_t i = 1; i < s.size(); ++i) {
            steps += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
            power += s[i] * s[i];
        }
        // Dividing by the power cancels loudness. Independent samples give about 2, since the mean
        // square of a difference is twice that of one sample; a share below 1 means neighbours
        // correlate by more than one half. A silent clip would give 0 / 0, and NaN fails both
        // comparisons below.
        return steps / power;
    };
    EXPECT_GT(stepShare(white->Samples()), 1.5);
    EXPECT_LT(stepShare(pink->Samples()), 1.0);
    EXPECT_LE(Peak(pink->Samples()), 1.0f);
}

TEST_F(AudioRecipeTest, LayersThatAddUpPastFullScaleAreScaledDownWithAWarning) {
    // Capturing starts before the load, so the warning is caught whether loading or making the
    // samples logs it.
    LogCapture log;
    auto clip = Load("loud", R"({"layers": [{"type": "tone", "frequency": 500, "duration": 0.1, "gain": 1},
                                             {"type": "tone", "frequency": 500, "duration": 0.1, "gain": 1}]})");
    // The two tones are identical and start together, so their peaks coincide and add up to about
    // 2; the result must come down to exactly full scale, not merely below it.
    EXPECT_NEAR(Peak(clip->Samples()), 1.0f, 1e-4f);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("audio/loud.json"), std::string::npos);
}

// Loading checks the recipe and knows the clip's length; the samples are made only when a mixing device
// starts a play, on the thread that plays it, so the audio thread is only ever handed finished samples.
TEST_F(AudioRecipeTest, AClipIsSynthesisedOnlyWhenAMixingDeviceFirstPlaysIt) {
    auto clip = Load("later", R"({"layers": [{"type": "tone", "frequency": 500, "duration": 0.3}]})");
    EXPECT_FALSE(clip->SamplesMade());
    EXPECT_EQ(clip->SampleCount(), static_cast<size_t>(0.3 * kRate));
    EXPECT_FLOAT_EQ(clip->Duration(), 0.3f);

    AudioMixer clock(kRate, 4, AudioMixer::Mode::Clock);
    VoiceHandle v = clock.Play(clip, {});
    // Without a pitch change a frame uses up one sample: after all 13230 frames but one the voice
    // still plays, and the next frame ends it. The clock needs only the sample count for this.
    clock.Advance(static_cast<int64_t>(clip->SampleCount()) - 1);
    EXPECT_TRUE(clock.IsPlaying(v));
    clock.Advance(1);
    EXPECT_FALSE(clock.IsPlaying(v));
    EXPECT_FALSE(clip->SamplesMade()) << "the headless clock synthesised a clip nobody hears";

    AudioMixer mix(kRate);
    mix.Play(clip, {});
    // Asked right after Play, with no Mix in between, and before the Samples() calls below, which
    // would make the samples themselves.
    EXPECT_TRUE(clip->SamplesMade()) << "the play left the synthesis to the audio thread";
    EXPECT_EQ(clip->Samples().size(), clip->SampleCount());
    EXPECT_NEAR(ZeroCrossings(clip->Samples(), 0.0, 0.3), 300, 2);
}

TEST_F(AudioRecipeTest, ClipsAreSharedUntilTheRecipeOrTheContentFolderChanges) {
    auto first = Load("blip", R"({"layers": [{"type": "tone", "frequency": 500, "duration": 0.1}]})");
    // Compares pointers: an unchanged recipe gives back the very same clip, not an equal copy.
    EXPECT_EQ(Audio::LoadClip("blip"), first);
    auto changed = Load("blip", R"({"layers": [{"type": "tone", "frequency": 500, "duration": 0.25}]})");
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->SampleCount(), static_cast<size_t>(0.25 * kRate));
    EXPECT_EQ(first->SampleCount(), static_cast<size_t>(0.1 * kRate));   // a clip in use stays as it was
    {
        // This second folder takes over as content root until the block ends, so the same name
        // finds another recipe. Its destruction brings the first root back, and the name must then
        // lead to the clip loaded there before.
        TestSupport::TempContent other{"audio-other"};
        other.Write("audio/blip.json", R"({"layers": [{"type": "tone", "frequency": 500, "duration": 0.05}]})");
        EXPECT_EQ(Audio::LoadClip("blip")->SampleCount(), static_cast<size_t>(0.05 * kRate));
    }
    EXPECT_EQ(Audio::LoadClip("blip"), changed);
}

// Every bad recipe is a content error naming the file and the JSON path of the value at fault.
TEST_F(AudioRecipeTest, BadRecipesAreContentErrorsNamingFileAndPath) {
    struct Case {
        const char* recipe;
        const char* error;
    };
    // Each error is the beginning of the expected message, so an entry may stop early where the
    // rest is only a list of examples. Indices in the paths count from 0: /layers/0/notes/1 is the
    // second note of the first layer. Some entries sit on a limit, such as a layer starting at 0.5
    // s in a clip of 0.5 s, or one whose start and duration of 50 s add up to 100.
    const Case cases[] = {
        {R"({"duration": 1})", "audio/bad.json: /: needs \"layers\""},
        {R"({"layers": []})", "audio/bad.json: /layers: expected a list of 1 to 64 layers"},
        {R"([1, 2])", "audio/bad.json: /: a recipe is an object"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "duration": 1}], "speed": 2})",
         "audio/bad.json: /speed: unknown key 'speed' of a recipe"},
        {R"({"layers": [{"type": "bell", "duration": 1}]})", "audio/bad.json: /layers/0/type: unknown layer type 'bell'"},
        {R"({"layers": [{"duration": 1}]})", "audio/bad.json: /layers/0: needs \"type\""},
        {R"({"layers": [{"type": "tone", "duration": 1}]})", "audio/bad.json: /layers/0: needs \"frequency\""},
        {R"({"layers": [{"type": "tone", "frequency": -5, "duration": 1}]})",
         "audio/bad.json: /layers/0/frequency: expected a number above 0 and at most 20000 Hz, got -5"},
        {R"({"layers": [{"type": "tone", "frequency": "high", "duration": 1}]})",
         "audio/bad.json: /layers/0/frequency: expected a number above 0 and at most 20000 Hz, got a string"},
        {R"({"layers": [{"type": "tone", "frequency": 440}]})",
         "audio/bad.json: /layers/0: needs \"duration\" (the recipe gives none to run to)"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "freq": 3, "duration": 1}]})",
         "audio/bad.json: /layers/0/freq: unknown key 'freq' of a tone layer"},
        {R"({"layers": [{"type": "tone", "wave": "pulse", "frequency": 440, "duration": 1}]})",
         "audio/bad.json: /layers/0/wave: unknown wave 'pulse' (sine, square, triangle, saw)"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "duration": 1, "envelope": {"sustain": 2}}]})",
         "audio/bad.json: /layers/0/envelope/sustain: expected a number from 0 to 1, got 2"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "duration": 1, "envelope": {"hold": 1}}]})",
         "audio/bad.json: /layers/0/envelope/hold: unknown key 'hold' of an envelope"},
        {R"({"layers": [{"type": "sweep", "from": 440, "duration": 1}]})", "audio/bad.json: /layers/0: needs \"to\""},
        {R"({"layers": [{"type": "noise", "color": "brown", "duration": 1}]})",
         "audio/bad.json: /layers/0/color: unknown color 'brown' (white, pink)"},
        {R"({"layers": [{"type": "noise", "seed": 1.5, "duration": 1}]})",
         "audio/bad.json: /layers/0/seed: expected a whole number, got 1.5"},
        {R"({"layers": [{"type": "notes", "beat": 0.1, "notes": ["C5", "H2"]}]})",
         "audio/bad.json: /layers/0/notes/1: 'H2': expected a note such as"},
        {R"({"layers": [{"type": "notes", "beat": 0.1, "notes": ["C5:0"]}]})",
         "audio/bad.json: /layers/0/notes/0: 'C5:0': the beats after ':' must be"},
        {R"({"layers": [{"type": "notes", "notes": ["C5"]}]})", "audio/bad.json: /layers/0: needs \"beat\""},
        {R"({"layers": [{"type": "notes", "beat": 0.1, "notes": ["C5"], "duration": 1}]})",
         "audio/bad.json: /layers/0/duration: unknown key 'duration' of a notes layer"},
        {R"({"duration": 1000, "layers": [{"type": "tone", "frequency": 440}]})",
         "audio/bad.json: /duration: expected a number from 0.001 to 60 seconds, got 1000"},
        {R"({"duration": 0.5, "layers": [{"type": "tone", "frequency": 440, "start": 0.5}]})",
         "audio/bad.json: /layers/0/start: starts at or after the end of the clip"},
        {R"({"layers": [{"type": "tone", "frequency": 440, "start": 50, "duration": 50}]})",
         "audio/bad.json: /layers: the layers last 100 seconds"},
        {R"({"layers": [ {"type": "tone", )", "audio/bad.json: invalid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        content.Write("audio/bad.json", c.recipe);
        std::vector<std::string> errors;
        // The same recipe goes through both ways of loading: TryLoadClip returns null and fills
        // the list, LoadClip throws.
        EXPECT_EQ(Audio::TryLoadClip("bad", errors), nullptr);
        ASSERT_FALSE(errors.empty());
        // rfind from position 0 matches only at the start of the text. Any of the errors may
        // match, since one recipe can cause several.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.rfind(c.error, 0) == 0; }))
            << "got: " << errors[0];
        EXPECT_THROW(Audio::LoadClip("bad"), ContentError);
    }
}

TEST_F(AudioRecipeTest, MissingAndUnsafeClipNamesAreErrorsNotCrashes) {
    struct Case {
        const char* name;
        const char* error;
    };
    // The last two are refused as names, before a file comes into it, so their messages carry no
    // audio/ path. Here the whole text must match, and it must be the only error.
    for (const Case& c : {Case{"nothere", "audio/nothere.json: file not found"},
                          Case{"../project", "clip name '../project' is not a plain content name"},
                          Case{"", "clip name '' is not a plain content name"}}) {
        std::vector<std::string> errors;
        EXPECT_EQ(Audio::TryLoadClip(c.name, errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
    }
    // Written as try and catch because the text of the exception is checked too: it must be the
    // same message TryLoadClip reports.
    try {
        Audio::LoadClip("nothere");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "audio/nothere.json: file not found");
    }
}

TEST_F(AudioRecipeTest, ValidationReportsEveryBrokenRecipeOfTheFolder) {
    content.Write("audio/good.json", R"({"layers": [{"type": "tone", "frequency": 440, "duration": 0.1}]})");
    content.Write("audio/ui/broken.json", R"({"layers": [{"type": "tone", "duration": 0.1}]})");
    content.Write("audio/worse.json", R"({"layers": 3})");
    // Names are relative to audio/, without the extension and with subfolders kept, in sorted
    // order. The errors below are indexed in that same order.
    EXPECT_EQ(Audio::ClipNames(), (std::vector<std::string>{"good", "ui/broken", "worse"}));
    auto errors = Audio::ValidateClips();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("audio/ui/broken.json: /layers/0: needs \"frequency\"", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("audio/worse.json: /layers: ", 0), 0u) << errors[1];
}

// The recipes the game ships: valid, short where they should be, never clipping, and the music loops
// without a click (it starts and ends in silence).
TEST(AudioShippedRecipes, AreValidPleasantlyShortAndTheMusicLoops) {
    TestSupport::TempContent guard{"audio-shipped"};   // restores the content root afterwards
    // Has to come after the guard is made, or the guard's own folder would replace this root.
    Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the errors themselves.
    EXPECT_EQ(Audio::ValidateClips(), std::vector<std::string>{});
    struct Case {
        const char* name;
        float minSeconds;
        float maxSeconds;
    };
    for (const Case& c : {Case{"tap", 0.02f, 0.15f}, Case{"coin", 0.1f, 0.6f}, Case{"win", 0.4f, 1.5f},
                          Case{"fail", 0.4f, 1.5f}, Case{"music", 4.0f, 16.0f}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto clip = Audio::LoadClip(c.name);
        EXPECT_TRUE(log.Warnings().empty());   // nothing was scaled down
        EXPECT_GE(clip->Duration(), c.minSeconds);
        EXPECT_LE(clip->Duration(), c.maxSeconds);
        const float peak = Peak(clip->Samples());
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1.0f);
        // Both ends are held below 0.01 for every clip listed, so when the music wraps from its
        // last sample to its first the step is under 0.02.
        EXPECT_LT(std::fabs(clip->Samples().front()), 0.01f);
        EXPECT_LT(std::fabs(clip->Samples().back()), 0.01f);
    }
}

}  // namespace
