/*
 * Exercises the music, sound and haptic switches against the preference store, where zero means
 * enabled and any other number disabled. First reads create the keys in memory only, while a
 * setter writes prefs.json at once. Reloading the store between writing and reading makes the
 * getters answer from the file.
 */
#include "framework/save/PlayerPreferenceData.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/Prefs.hpp"
#include "support/TempDataFolder.hpp"

using OrvaneCore::SaveSystem::PlayerPreferenceData;
using namespace TestSupport;

namespace {
class PlayerPreferenceDataTest : public ::testing::Test {
protected:
    nlohmann::json OnDisk() const {
        // The false argument turns off parse exceptions; a broken file yields a discarded value.
        return nlohmann::json::parse(ReadBytes(tmp / "prefs.json"), nullptr, false);
    }
    TempDataFolder tmp;
    PlayerPreferenceData prefs;
};
}  // namespace

TEST_F(PlayerPreferenceDataTest, FirstLaunchReadsEnabledAndCreatesKeysWithoutFlushing) {
    EXPECT_FALSE(prefs.MusicDisabled());
    EXPECT_FALSE(prefs.SoundDisabled());
    EXPECT_FALSE(prefs.HapticDisabled());
    for (const char* key : {PlayerPreferenceData::MusicKey, PlayerPreferenceData::SoundKey, PlayerPreferenceData::HapticKey}) {
        EXPECT_TRUE(Engine::Prefs::HasKey(key)) << key;
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(Engine::Prefs::GetInt(key, -1), 0) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "prefs.json"));
}

TEST_F(PlayerPreferenceDataTest, SettingASwitchFlushesAtOnce) {
    prefs.SetHapticDisabled(true);
    prefs.SetMusicDisabled(false);
    auto disk = OnDisk();
    EXPECT_EQ(disk.value("OrvanePlayerHaptic", -1), 1);
    EXPECT_EQ(disk.value("OrvanePlayerMusic", -1), 0);

    Engine::Prefs::Load();
    EXPECT_TRUE(prefs.HapticDisabled());
    EXPECT_FALSE(prefs.MusicDisabled());
}

TEST_F(PlayerPreferenceDataTest, AnyNonZeroValueReadsAsDisabled) {
    WriteBytes(tmp / "prefs.json", R"({"OrvanePlayerSound": 2, "OrvanePlayerMusic": -1})");
    Engine::Prefs::Load();
    EXPECT_TRUE(prefs.SoundDisabled());
    EXPECT_TRUE(prefs.MusicDisabled());
    EXPECT_TRUE(prefs.GetSavedValue("OrvanePlayerSound"));
}
