/*
 * Checks how requests for a haptic preset turn into clip playbacks, with a recording backend
 * standing in for a device. The fixture installs the recorder, builds the manager from a template
 * and constructs it; the tests then ask for haptics between stepped frames and read back the
 * recorded calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/Haptics.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::HapticManager;
using Preset = Engine::HapticPatterns::PresetType;

namespace {

class HapticManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Haptics::SetActive(recorder);
        content.Write("templates/Haptics.json", R"({"components": [{"type": "HapticManager", "hapticClipDict": {
            "keys": ["SoftImpact", "HeavyImpact"], "values": ["soft.clip", "heavy.clip"]}}]})");
        haptics = rt.GetScene().Instantiate("Haptics").GetComponent<HapticManager>();
        haptics->Construct();
    }
    // The active backend is set by a static call, so without this the recorder would stay
    // installed after the fixture is gone.
    void TearDown() override { Engine::Haptics::SetActive(nullptr); }

    // Playbacks only, in call order; the log also holds the fallback presets set before the clips.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const auto& c : recorder->Calls())
            if (c.kind == Engine::RecordingHaptics::CallKind::PlayClip) out.push_back(c.clip);
        return out;
    }

    std::shared_ptr<Engine::RecordingHaptics> recorder = std::make_shared<Engine::RecordingHaptics>();
    TestSupport::TempContent content;
    Engine::Runtime rt;
    HapticManager* haptics = nullptr;
};

TEST_F(HapticManagerTest, OnePulsePerHalfSecondWithTheSoftImpactFallback) {
    haptics->GiveHaptic(Preset::HeavyImpact);
    TestSupport::StepFrames(rt, 6);            // 0.1 s later: dropped, not queued
    haptics->GiveHaptic(Preset::HeavyImpact);
    TestSupport::StepFrames(rt, 30);           // 0.6 s after the first
    haptics->GiveHaptic(Preset::LightImpact);  // no clip of its own
    EXPECT_EQ(Clips(), (std::vector<std::string>{"heavy.clip", "soft.clip"}));
    // The device is told which preset to fall back on before each clip.
    EXPECT_EQ(recorder->Calls().front().kind, Engine::RecordingHaptics::CallKind::SetFallbackPreset);
    EXPECT_EQ(recorder->Calls().front().preset, Preset::HeavyImpact);
}

TEST_F(HapticManagerTest, TheSwitchOffPlaysNothingAndStartsNoCoolDown) {
    haptics->SetIsDisable(true);
    haptics->GiveHaptic(Preset::HeavyImpact);
    EXPECT_TRUE(recorder->Calls().empty());
    haptics->SetIsDisable(false);
    // Both requests fall in the same frame: had the refused one started the half second, this one
    // would be dropped and no clip recorded.
    haptics->GiveHaptic(Preset::HeavyImpact);
    EXPECT_EQ(Clips().size(), 1u);
}

TEST_F(HapticManagerTest, TheCoolDownEndsOnTheRealClockEvenWhileTheGameIsPaused) {
    haptics->GiveHaptic(Preset::HeavyImpact);
    Engine::Time::SetTimeScale(0.0f);
    // 31 frames of 1/60 s make about 0.517 s, just past the half second. Scaled time stands still
    // meanwhile, so a cool-down counted in it would drop the second request.
    TestSupport::StepFrames(rt, 31);
    haptics->GiveHaptic(Preset::HeavyImpact);
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(Clips().size(), 2u);
}

// Stands outside the fixture, whose SetUp needs a template that loads. The error comes from
// Instantiate itself, with no call to Construct.
TEST(HapticManagerContentTest, AClipTableWithoutSoftImpactIsAContentError) {
    TestSupport::TempContent content;
    content.Write("templates/Haptics.json", R"({"components": [{"type": "HapticManager", "hapticClipDict": {"keys": ["HeavyImpact"], "values": ["h"]}}]})");
    Engine::Runtime rt;
    EXPECT_THROW(rt.GetScene().Instantiate("Haptics"), Engine::ContentError);
}

}  // namespace
