/*
 * Checks the recording haptics backend, the choice of the active backend and the rumble strengths
 * of the presets, without needing a controller. Calls go through Haptics::Active to whichever
 * backend is set, and the recording one keeps them for the tests to read. The active backend is
 * shared by the whole process, so a test that sets one clears it again at its end.
 */
#include "engine/services/Haptics.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

using Engine::RecordingHaptics;
using Engine::SdlRumbleHaptics;
using Engine::HapticPatterns::PresetType;

TEST(Haptics, RecordingBackendKeepsEveryCallInOrder) {
    RecordingHaptics rec;
    rec.SetFallbackPreset(PresetType::HeavyImpact);
    rec.PlayClip("hit_heavy");
    rec.PlayPreset(PresetType::Selection);

    auto calls = rec.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, RecordingHaptics::CallKind::SetFallbackPreset);
    EXPECT_EQ(calls[0].preset, PresetType::HeavyImpact);
    EXPECT_EQ(calls[1].kind, RecordingHaptics::CallKind::PlayClip);
    EXPECT_EQ(calls[1].clip, "hit_heavy");
    EXPECT_EQ(calls[2].kind, RecordingHaptics::CallKind::PlayPreset);
    EXPECT_EQ(calls[2].preset, PresetType::Selection);
    rec.Clear();
    EXPECT_TRUE(rec.Calls().empty());
}

TEST(Haptics, RecordingBackendKeepsTheNewestCallsOfALongRun) {
    // A headless run that plays for hours must not hold every pulse it ever played.
    RecordingHaptics rec;
    // Goes past the cap several times and ends off a multiple of it.
    const size_t played = RecordingHaptics::kMaxCalls * 3 + 5;
    for (size_t i = 0; i < played; ++i) rec.PlayClip("pulse" + std::to_string(i));
    const auto calls = rec.Calls();
    ASSERT_LE(calls.size(), RecordingHaptics::kMaxCalls);
    // The lower bound leaves room for dropping old calls in blocks, as long as at least half the
    // cap remains.
    ASSERT_GE(calls.size(), RecordingHaptics::kMaxCalls / 2);
    // The kept calls must be one unbroken run that ends with the last pulse played.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].clip, "pulse" + std::to_string(played - calls.size() + i));
}

TEST(Haptics, WithoutControllerTheRecordingBackendIsActiveAndReplaceable) {
    // Controller support running, but no controller attached (headless test machine).
    const bool sdlUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (sdlUp && SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is attached";
    EXPECT_EQ(SdlRumbleHaptics::OpenFirstController(), nullptr);

    // Clearing the backend makes the next Active call choose one itself.
    Engine::Haptics::SetActive(nullptr);
    auto active = Engine::Haptics::Active();
    EXPECT_NE(std::dynamic_pointer_cast<RecordingHaptics>(active), nullptr);
    EXPECT_EQ(Engine::Haptics::Active(), active);   // chosen once

    auto mine = std::make_shared<RecordingHaptics>();
    Engine::Haptics::SetActive(mine);
    Engine::Haptics::Active()->PlayPreset(PresetType::Failure);
    EXPECT_EQ(mine->Calls().size(), 1u);
    Engine::Haptics::SetActive(nullptr);
    if (sdlUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(Haptics, EveryPresetButNoneRumbles) {
    for (PresetType p : {PresetType::Selection, PresetType::Success, PresetType::Warning, PresetType::Failure,
                         PresetType::LightImpact, PresetType::MediumImpact, PresetType::HeavyImpact,
                         PresetType::RigidImpact, PresetType::SoftImpact}) {
        auto r = SdlRumbleHaptics::RumbleFor(p);
        EXPECT_GT(r.milliseconds, 0u) << Engine::HapticPatterns::Name(p);
        // The sum lets a preset use just one of the two motors.
        EXPECT_GT(r.lowFrequency + r.highFrequency, 0) << Engine::HapticPatterns::Name(p);
    }
    EXPECT_EQ(SdlRumbleHaptics::RumbleFor(PresetType::None).milliseconds, 0u);
}
