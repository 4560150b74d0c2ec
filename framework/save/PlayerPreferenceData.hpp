// The player's three switches (music, sound, haptics) in the preference store; each key holds 1 when the
// feature is switched off and 0 when it is on.
#pragma once
#include <string_view>

namespace OrvaneCore::SaveSystem {

class PlayerPreferenceData {
public:
    static constexpr const char* MusicKey = "OrvanePlayerMusic";
    static constexpr const char* SoundKey = "OrvanePlayerSound";
    static constexpr const char* HapticKey = "OrvanePlayerHaptic";
    static constexpr bool DefaultDisableMusic = false;
    static constexpr bool DefaultDisableSound = false;
    static constexpr bool DefaultDisableHaptic = false;

    // Reading creates a missing key as 0 (enabled) without flushing; any non-zero value reads as disabled.
    // Writing stores 1 or 0 and flushes the store at once.
    bool MusicDisabled() const;
    void SetMusicDisabled(bool disabled);
    bool SoundDisabled() const;
    void SetSoundDisabled(bool disabled);
    bool HapticDisabled() const;
    void SetHapticDisabled(bool disabled);

    void CheckAndCreateKey(std::string_view key, int defaultValue) const;
    bool GetSavedValue(std::string_view key) const;
    // Stores the switch and flushes; false (logged by the store) when the flush failed.
    bool Save(std::string_view key, bool value);
};

}  // namespace OrvaneCore::SaveSystem
