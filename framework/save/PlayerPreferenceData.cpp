/*
 * Keeps the three switches directly in Engine::Prefs with no copy in the object, so a getter sees
 * what a setter just stored, and even the const getters can write to the store.
 */
#include "framework/save/PlayerPreferenceData.hpp"

#include "engine/services/Prefs.hpp"

namespace OrvaneCore::SaveSystem {
namespace {
// The key is created before it is read, so on a first read the caller's default decides the
// result, not the 0 fallback in GetSavedValue.
bool ReadSwitch(const PlayerPreferenceData& p, std::string_view key, bool defaultDisabled) {
    p.CheckAndCreateKey(key, defaultDisabled ? 1 : 0);
    return p.GetSavedValue(key);
}
}  // namespace

bool PlayerPreferenceData::MusicDisabled() const { return ReadSwitch(*this, MusicKey, DefaultDisableMusic); }
void PlayerPreferenceData::SetMusicDisabled(bool disabled) { Save(MusicKey, disabled); }
bool PlayerPreferenceData::SoundDisabled() const { return ReadSwitch(*this, SoundKey, DefaultDisableSound); }
void PlayerPreferenceData::SetSoundDisabled(bool disabled) { Save(SoundKey, disabled); }
bool PlayerPreferenceData::HapticDisabled() const { return ReadSwitch(*this, HapticKey, DefaultDisableHaptic); }
void PlayerPreferenceData::SetHapticDisabled(bool disabled) { Save(HapticKey, disabled); }

void PlayerPreferenceData::CheckAndCreateKey(std::string_view key, int defaultValue) const {
    // Writing only when the key is absent keeps a choice the player has already made.
    if (!Engine::Prefs::HasKey(key)) Engine::Prefs::SetInt(key, defaultValue);
}

bool PlayerPreferenceData::GetSavedValue(std::string_view key) const { return Engine::Prefs::GetInt(key, 0) != 0; }

bool PlayerPreferenceData::Save(std::string_view key, bool value) {
    Engine::Prefs::SetInt(key, value ? 1 : 0);
    return Engine::Prefs::Save();
}

}  // namespace OrvaneCore::SaveSystem
