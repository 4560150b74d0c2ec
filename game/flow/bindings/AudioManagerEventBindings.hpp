// Hooks on the audio manager's clip-started events, kept for games that react to sounds (a music-driven
// effect, a subtitle); this game's handlers do nothing.
#pragma once
#include "framework/core/BaseEventBindings.hpp"

namespace OrvaneGame::Bindings {

class AudioManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;

    void SfxAudioClipStarted() {}
    void SfxAudioClipWithPitchStarted() {}
    void SoundTrackAudioClipStarted() {}
    void ContinuousAudioClipStarted() {}
    void UIAudioClipStarted() {}
};

}  // namespace OrvaneGame::Bindings
