#include "framework/presentation/audio/PlayFx.hpp"

#include "engine/services/Log.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/debug/DebugTool.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/SfxClipData.hpp"

namespace OrvaneGame::InGame {

using OrvaneCore::AudioSystem::SfxClipData;
using OrvaneCore::Managers::Singleton;

namespace {
// A game may run without either manager; say so once per absence, not once per sound (main thread only).
bool reportedNoAudioManager = false;
bool reportedNoHapticManager = false;
}  // namespace

void PlayFx::PlayHaptic(PresetType hapticType, [[maybe_unused]] bool overrideFx) {
    // None is a designer's "no vibration", not a request for the manager's fallback pulse (which would
    // also start a cool-down and swallow the next real pattern).
    if (hapticType == PresetType::None) return;
    auto haptics = Singleton::Get<OrvaneCore::Managers::HapticManager>();
    if (!haptics) {
        if (!reportedNoHapticManager) Engine::Log::Warning("PlayFx: no HapticManager; haptic patterns are skipped");
        reportedNoHapticManager = true;
        return;
    }
    reportedNoHapticManager = false;
    haptics->GiveHaptic(hapticType);
}

void PlayFx::PlaySfx(const SfxClipData& clipData, bool overrideFx) {
    PlayHaptic(clipData.hapticType, overrideFx);
    const auto& clip = clipData.sfxClip;
    if (!clip) return;
    auto audio = Singleton::Get<OrvaneCore::Managers::AudioManager>();
    if (!audio) {
        if (!reportedNoAudioManager) Engine::Log::Warning("PlayFx: no AudioManager; sounds are skipped");
        reportedNoAudioManager = true;
        return;
    }
    reportedNoAudioManager = false;
    switch (clipData.sfxType) {
        case SfxClipData::SfxType::InGameSfx: audio->PlaySfxAudio(clip); break;
        case SfxClipData::SfxType::InGameSfxWithPitch: audio->PlaySfxAudioWithPitch(clip); break;
        case SfxClipData::SfxType::UI: audio->PlayUIAudio(clip); break;
        case SfxClipData::SfxType::Soundtrack: audio->PlaySoundTrackAudio(clip); break;
        case SfxClipData::SfxType::Continuous: audio->PlayContinuousSound(clip); break;
        case SfxClipData::SfxType::HapticOnly:
        default: DebugTool::Debug("PlayFx default switch case"); break;
    }
}

}  // namespace OrvaneGame::InGame
