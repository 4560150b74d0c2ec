// The game's five sound channels (effects, rising-pitch effects, music, interface, one loop) and the
// player's sound and music switches. Sounds reach it through PlayFx; the settings set the switches.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/core/ManagerBase.hpp"

namespace Engine {
class AudioClip;
class AudioSource;
class FieldVisitor;
}  // namespace Engine

namespace OrvaneCore::Managers {

class AudioManager : public ManagerBase {
public:
    // Each repeat of one clip on the pitch channel plays this much higher, up to what the mixer can play.
    static constexpr float kPitchStep = 0.05f;
    static constexpr float kMaxPitch = 3.0f;
    // The loop ends this long after it was last asked for (when the auto-stop routine runs).
    static constexpr float kContinuousTimeout = 0.2f;

    static void Fields(Engine::FieldVisitor& v);

    void Construct() override;
    void OnDisable() override;

    // Channels. The four effect channels play nothing while the sound is off; music starts nothing while
    // the music is off. A missing channel or clip is reported once and the play is skipped.
    void PlaySfxAudio(const std::shared_ptr<Engine::AudioClip>& clip);
    void PlaySfxAudioWithPitch(const std::shared_ptr<Engine::AudioClip>& clip);
    void PlayUIAudio(const std::shared_ptr<Engine::AudioClip>& clip);
    void PlaySoundTrackAudio(const std::shared_ptr<Engine::AudioClip>& clip);
    void PlaySoundTrackAudio();
    void PlayContinuousSound(const std::shared_ptr<Engine::AudioClip>& clip);
    void PlayContinuousSound();
    void StopSfxAudio();
    void StopSfxAudioWithPitch();
    void StopUIAudio();
    void StopSoundtrackAudio(bool killClip);
    void StopContinuousSound(bool killClip);
    void StopAllAudioSources();
    // Starts the pitch ladder again at 1 (every level load, doors, upgrades, level-end columns).
    void ResetPitch();
    // Stops the loop once nothing has asked for it for kContinuousTimeout seconds; one routine at a time.
    void StopContinuousSoundRoutine();

    void FireOnSFXAudioClipStarted() { OnSfxAudioClipStarted.Raise(); }
    void FireOnSFXAudioClipWithPitchStarted() { OnSfxAudioClipWithPitchStarted.Raise(); }
    void FireOnSoundTrackAudioClipStarted() { OnSoundTrackAudioClipStarted.Raise(); }
    void FireContinuousAudioClipStarted() { OnContinuousAudioClipStarted.Raise(); }
    void FireOnUIAudioClipStarted() { OnUIAudioClipStarted.Raise(); }

    bool DisableAudio() const { return _disableAudio; }
    void SetDisableAudio(bool disabled);
    bool DisableMusic() const { return _disableMusic; }
    void SetDisableMusic(bool disabled);

    const std::string& PitchKey() const { return _pitchKey; }
    float PitchValue() const { return _pitchValue; }
    bool ContinuousRoutinePlaying() const { return _countinuousRoutinePlaying; }

    Engine::EventList<> OnSfxAudioClipStarted;
    Engine::EventList<> OnSfxAudioClipWithPitchStarted;
    Engine::EventList<> OnSoundTrackAudioClipStarted;
    Engine::EventList<> OnContinuousAudioClipStarted;
    Engine::EventList<> OnUIAudioClipStarted;

    Engine::Ref<Engine::AudioSource> sfxAudioSource;            // in-game effects, pitch 1
    Engine::Ref<Engine::AudioSource> sfxAudioSourceWithPitch;   // in-game effects with rising pitch
    Engine::Ref<Engine::AudioSource> soundTrackAudioSource;     // music
    Engine::Ref<Engine::AudioSource> uiAudioSource;             // interface sounds
    Engine::Ref<Engine::AudioSource> continuousAudioSourceSample;   // one looping sound

private:
    enum class ChannelId : uint8_t { Sfx, SfxWithPitch, SoundTrack, UI, Continuous };
    // The channel's source while it lives (stops and settings work on an inactive one too).
    Engine::AudioSource* Source(ChannelId id) const;
    // The channel's source when it can play now, else nullptr (reported once per channel).
    Engine::AudioSource* Playable(ChannelId id);
    // False, reported once per channel, for a play without a clip.
    bool HasClip(ChannelId id, const std::shared_ptr<Engine::AudioClip>& clip);
    void ReportOnce(ChannelId id, uint8_t& reported, const std::string& message);
    Engine::Routine ContinuousAutoStop();

    bool _disableAudio = false;
    bool _disableMusic = false;
    std::string _pitchKey;   // empty: no clip on the ladder
    float _pitchValue = 1.0f;
    float _countinuousTimer = 0.0f;
    bool _countinuousRoutinePlaying = false;
    uint8_t _reportedMissingSource = 0;   // one bit per channel
    uint8_t _reportedMissingClip = 0;
};

}  // namespace OrvaneCore::Managers
