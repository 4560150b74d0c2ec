/*
 * Subscribes this asset's handlers to five events of the audio manager and passes each
 * subscription to Keep in the base class.
 */
#include "game/flow/bindings/AudioManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/audio/AudioManager.hpp"

namespace OrvaneGame::Bindings {

ORVANE_REGISTER_ASSET(AudioManagerEventBindings)

void AudioManagerEventBindings::BindEvents() {
    ClearBindings();
    auto audio = OrvaneCore::Managers::Singleton::Get<OrvaneCore::Managers::AudioManager>();
    // The audio manager must be registered before this runs; otherwise nothing is bound until
    // BindEvents is called again.
    if (!audio) return;
    // The lambdas capture this, so the subscriptions must not outlive the asset.
    Keep(audio->OnSfxAudioClipStarted.Add([this] { SfxAudioClipStarted(); }));
    Keep(audio->OnSfxAudioClipWithPitchStarted.Add([this] { SfxAudioClipWithPitchStarted(); }));
    Keep(audio->OnSoundTrackAudioClipStarted.Add([this] { SoundTrackAudioClipStarted(); }));
    Keep(audio->OnContinuousAudioClipStarted.Add([this] { ContinuousAudioClipStarted(); }));
    Keep(audio->OnUIAudioClipStarted.Add([this] { UIAudioClipStarted(); }));
}

}  // namespace OrvaneGame::Bindings
