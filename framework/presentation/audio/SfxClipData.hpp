// One playable sound description: the clip, the channel kind it is routed to, and the haptic pattern
// that goes with it. Sound-effect assets hold one or a list of these.
#pragma once
#include <memory>

#include "engine/content/EnumNames.hpp"
#include "engine/services/Haptics.hpp"

namespace Engine {
class AudioClip;
}

namespace OrvaneCore::AudioSystem {

struct SfxClipData {
    // Which audio channel plays the clip; HapticOnly plays none and only gives the haptic pattern.
    enum class SfxType {
        InGameSfx = 0,
        InGameSfxWithPitch = 1,
        HapticOnly = 2,
        UI = 3,
        Soundtrack = 4,
        Continuous = 5,
    };

    std::shared_ptr<Engine::AudioClip> sfxClip;   // may be absent: then only the haptic pattern plays
    SfxType sfxType = SfxType::InGameSfx;
    // None gives no vibration at all (not the manager's fallback pulse).
    Engine::HapticPatterns::PresetType hapticType = Engine::HapticPatterns::PresetType::None;
};

}  // namespace OrvaneCore::AudioSystem

ORVANE_ENUM_NAMES(OrvaneCore::AudioSystem::SfxClipData::SfxType,
                  {OrvaneCore::AudioSystem::SfxClipData::SfxType::InGameSfx, "InGameSfx"},
                  {OrvaneCore::AudioSystem::SfxClipData::SfxType::InGameSfxWithPitch, "InGameSfxWithPitch"},
                  {OrvaneCore::AudioSystem::SfxClipData::SfxType::HapticOnly, "HapticOnly"},
                  {OrvaneCore::AudioSystem::SfxClipData::SfxType::UI, "UI"},
                  {OrvaneCore::AudioSystem::SfxClipData::SfxType::Soundtrack, "Soundtrack"},
                  {OrvaneCore::AudioSystem::SfxClipData::SfxType::Continuous, "Continuous"})
