/*
 * Routes sounds to five audio sources: plain effects, effects with rising pitch, interface sounds,
 * the soundtrack and one continuous loop. A play request passes its off switch and clip check,
 * then Playable, which yields a source only if it is active; the channel's event is raised just
 * before the sound starts. One switch governs the effects, interface and loop, another the music.
 * The soundtrack and loop remember their clip on the source, so switching back on can resume them.
 * Problems are reported once per channel through bit masks.
 */
#include "framework/presentation/audio/AudioManager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(AudioManager)

static_assert(AudioManager::kMaxPitch <= Engine::AudioMixer::kMaxPitch,
              "the pitch ladder must stay within what the mixer plays");

namespace {

// True for an empty string too, which is how a cleared pitch key is recognised.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void AudioManager::Fields(Engine::FieldVisitor& v) {
    v.Field("sfxAudioSource", &AudioManager::sfxAudioSource);
    v.Field("sfxAudioSourceWithPitch", &AudioManager::sfxAudioSourceWithPitch);
    v.Field("soundTrackAudioSource", &AudioManager::soundTrackAudioSource);
    v.Field("uiAudioSource", &AudioManager::uiAudioSource);
    v.Field("continuousAudioSourceSample", &AudioManager::continuousAudioSourceSample);
}

void AudioManager::Construct() { MakeSingleton<AudioManager>(); }

void AudioManager::OnDisable() {
    // Listeners do not survive a disable; they have to subscribe again afterwards.
    OnSfxAudioClipStarted.RemoveAllListeners();
    OnSfxAudioClipWithPitchStarted.RemoveAllListeners();
    OnSoundTrackAudioClipStarted.RemoveAllListeners();
    OnContinuousAudioClipStarted.RemoveAllListeners();
    OnUIAudioClipStarted.RemoveAllListeners();
    // Disabling ends the auto-stop routine; a later request may start a new one.
    _countinuousRoutinePlaying = false;
}

// ---- channel look-ups ----

namespace {
const char* FieldName(uint8_t channel) {
    // Indexed by the numeric value of ChannelId, so the order must match that enum and a new
    // channel needs an entry here.
    static constexpr const char* kNames[] = {"sfxAudioSource", "sfxAudioSourceWithPitch", "soundTrackAudioSource",
                                             "uiAudioSource", "continuousAudioSourceSample"};
    return kNames[channel];
}
}  // namespace

Engine::AudioSource* AudioManager::Source(ChannelId id) const {
    switch (id) {
        case ChannelId::Sfx: return sfxAudioSource.Get();
        case ChannelId::SfxWithPitch: return sfxAudioSourceWithPitch.Get();
        case ChannelId::SoundTrack: return soundTrackAudioSource.Get();
        case ChannelId::UI: return uiAudioSource.Get();
        case ChannelId::Continuous: return continuousAudioSourceSample.Get();
    }
    // Reached only by a value outside the cases above; callers treat it like an unset source.
    return nullptr;
}

// The caller passes the mask, so a missing source and a missing clip are remembered separately for
// the same channel.
void AudioManager::ReportOnce(ChannelId id, uint8_t& reported, const std::string& message) {
    // Each channel owns one bit: id 2 gives binary 100. Eight bits leave room for ids 0 to 7.
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(id));
    if (reported & bit) return;
    reported |= bit;
    Engine::Log::Warning(message);
}

// Has side effects beyond the look-up: it clears or sets the channel's reported bit. Code that
// merely stops or inspects a source uses Source instead, so that it logs nothing.
Engine::AudioSource* AudioManager::Playable(ChannelId id) {
    Engine::AudioSource* source = Source(id);
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(id));
    if (source && source->IsActiveAndEnabled()) {
        _reportedMissingSource &= static_cast<uint8_t>(~bit);   // a channel that comes back is reported again if it goes
        return source;
    }
    ReportOnce(id, _reportedMissingSource,
               std::string("AudioManager: the ") + FieldName(static_cast<uint8_t>(id)) +
                   " channel is missing or inactive; its sounds are skipped");
    return nullptr;
}

bool AudioManager::HasClip(ChannelId id, const std::shared_ptr<Engine::AudioClip>& clip) {
    if (clip) return true;
    ReportOnce(id, _reportedMissingClip,
               std::string("AudioManager: a sound without a clip was sent to ") + FieldName(static_cast<uint8_t>(id)) +
                   "; skipped");
    return false;
}

// ---- effect channels ----

void AudioManager::PlaySfxAudio(const std::shared_ptr<Engine::AudioClip>& clip) {
    // The switch is tested first, so a missing clip is not reported while audio is off.
    if (_disableAudio || !HasClip(ChannelId::Sfx, clip)) return;
    Engine::AudioSource* source = Playable(ChannelId::Sfx);
    if (!source) return;
    FireOnSFXAudioClipStarted();
    source->pitch = 1.0f;
    source->PlayOneShot(clip);
}

void AudioManager::PlaySfxAudioWithPitch(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (_disableAudio || !HasClip(ChannelId::SfxWithPitch, clip)) return;
    Engine::AudioSource* source = Playable(ChannelId::SfxWithPitch);
    if (!source) return;
    FireOnSFXAudioClipWithPitchStarted();
    const std::string& name = clip->Name();
    // After ResetPitch the key is empty, so the next clip becomes the current one and the
    // comparison below leaves the pitch alone.
    if (IsBlank(_pitchKey)) _pitchKey = name;
    // Another clip restarts the ladder. After a reset, clips A, A, B play at 1, 1 + kPitchStep and
    // 1, as long as the step stays within kMaxPitch. Clips are told apart by name, not by object.
    if (_pitchKey != name) _pitchValue = 1.0f;
    _pitchKey = name;
    source->pitch = std::min(_pitchValue, kMaxPitch);
    source->PlayOneShot(clip);
    // Long chains settle at the top instead of asking the mixer for more than it plays.
    _pitchValue = std::min(_pitchValue + kPitchStep, kMaxPitch);
}

// Ends the chain, so even a repeat of the same clip starts again from normal pitch.
void AudioManager::ResetPitch() {
    _pitchKey.clear();
    _pitchValue = 1.0f;
}

void AudioManager::PlayUIAudio(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (_disableAudio || !HasClip(ChannelId::UI, clip)) return;
    Engine::AudioSource* source = Playable(ChannelId::UI);
    if (!source) return;
    FireOnUIAudioClipStarted();
    source->PlayOneShot(clip);
}

void AudioManager::StopSfxAudio() {
    if (auto* s = Source(ChannelId::Sfx)) s->Stop();
}
void AudioManager::StopSfxAudioWithPitch() {
    if (auto* s = Source(ChannelId::SfxWithPitch)) s->Stop();
}
void AudioManager::StopUIAudio() {
    if (auto* s = Source(ChannelId::UI)) s->Stop();
}

// ---- music ----

void AudioManager::PlaySoundTrackAudio(const std::shared_ptr<Engine::AudioClip>& clip) {
    // Unlike the effect methods, this does not test the switch first, because the track must be
    // remembered even while music is off.
    if (!HasClip(ChannelId::SoundTrack, clip)) return;
    Engine::AudioSource* source = Source(ChannelId::SoundTrack);
    if (!source) {
        Playable(ChannelId::SoundTrack);   // reports the missing channel
        return;
    }
    // Besides silencing the old track, this lets the call below get past its IsPlaying check and
    // start the new one.
    if (source->IsPlaying()) source->Stop();
    // Kept while the music is off, so that switching it on plays this track.
    source->clip = clip;
    PlaySoundTrackAudio();
}

void AudioManager::PlaySoundTrackAudio() {
    if (_disableMusic) return;
    Engine::AudioSource* source = Source(ChannelId::SoundTrack);
    // Asked at every start-up and switch-on, also before any track was chosen: nothing to play is no fault.
    if (source && (!source->clip || source->IsPlaying())) return;
    // A null source also gets here, so that Playable can report it; an inactive one is reported
    // only when it has a track to play.
    source = Playable(ChannelId::SoundTrack);
    if (!source) return;
    FireOnSoundTrackAudioClipStarted();
    source->Play();
}

// With killClip false the track stays on the source and a later PlaySoundTrackAudio() starts it
// again; with true there is nothing left to resume.
void AudioManager::StopSoundtrackAudio(bool killClip) {
    Engine::AudioSource* source = Source(ChannelId::SoundTrack);
    if (!source) return;
    if (source->IsPlaying()) source->Stop();
    if (killClip) source->clip.reset();
}

// ---- the loop ----

void AudioManager::PlayContinuousSound(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!HasClip(ChannelId::Continuous, clip)) return;
    Engine::AudioSource* source = Source(ChannelId::Continuous);
    if (!source) {
        Playable(ChannelId::Continuous);   // reports the missing channel
        return;
    }
    source->clip = clip;
    // Stays muted if audio is off; PlayContinuousSound() lifts the mute when the loop really
    // starts.
    source->mute = true;
    source->loop = true;
    // Without the stop, the call below would see a playing source and return before starting the
    // new clip.
    if (source->IsPlaying()) source->Stop();
    if (!_disableAudio) PlayContinuousSound();
}

void AudioManager::PlayContinuousSound() {
    if (_disableAudio) return;
    // Every request made with audio on restarts the auto-stop count, so repeated requests keep the
    // loop alive.
    _countinuousTimer = 0.0f;
    Engine::AudioSource* source = Source(ChannelId::Continuous);
    // Asked at every switch-on, also when no loop was ever set: nothing to play is no fault.
    if (!source || !source->clip) return;
    // Unmuted before it starts, so its first samples are heard.
    source->mute = false;
    // A loop already running needs only the unmute and the timer reset; it is neither restarted
    // nor announced again.
    if (source->IsPlaying()) return;
    if (!Playable(ChannelId::Continuous)) return;
    FireContinuousAudioClipStarted();
    source->Play();
}

void AudioManager::StopContinuousSound(bool killClip) {
    Engine::AudioSource* source = Source(ChannelId::Continuous);
    if (!source) return;
    if (source->IsPlaying()) source->Stop();
    source->mute = true;
    if (killClip) source->clip.reset();
}

// Counts on from the timer's current value, which PlayContinuousSound() sets back to zero.
void AudioManager::StopContinuousSoundRoutine() {
    // One routine is enough: a second would count every frame twice and cut the loop short.
    if (_countinuousRoutinePlaying) return;
    StartRoutine(ContinuousAutoStop());
}

Engine::Routine AudioManager::ContinuousAutoStop() {
    _countinuousRoutinePlaying = true;
    // The timer is a shared member, read afresh each frame, so a request made during the wait
    // extends it. If the timer has reached 0.4 and a request resets it, the full
    // kContinuousTimeout must pass again.
    while (_countinuousTimer < kContinuousTimeout) {
        co_await Engine::NextFrame{};
        _countinuousTimer += Engine::Time::DeltaTime();
    }
    // Drops the clip as well, so switching audio on later does not revive a loop that has timed
    // out.
    StopContinuousSound(true);
    _countinuousRoutinePlaying = false;
}

// Silences every channel but leaves both switches and the remembered clips alone, so the
// soundtrack and loop can be started again.
void AudioManager::StopAllAudioSources() {
    StopSfxAudio();
    StopSfxAudioWithPitch();
    StopUIAudio();
    if (auto* s = Source(ChannelId::SoundTrack)) s->Stop();
    if (auto* s = Source(ChannelId::Continuous)) {
        s->mute = true;
        s->Stop();
    }
}

// ---- switches ----

void AudioManager::SetDisableAudio(bool disabled) {
    // Set before the call below, which returns at once while the flag still says disabled.
    _disableAudio = disabled;
    if (!disabled) {
        PlayContinuousSound();
        return;
    }
    StopUIAudio();
    StopSfxAudio();
    StopSfxAudioWithPitch();
    // Keeps the clip, so that switching audio back on can resume the loop. One-shot sounds are not
    // resumed, and the music has its own switch.
    StopContinuousSound(false);
}

void AudioManager::SetDisableMusic(bool disabled) {
    _disableMusic = disabled;
    // The track stays on its source for the next switch-on, which starts it with Play.
    if (disabled) StopSoundtrackAudio(false);
    else PlaySoundTrackAudio();
}

}  // namespace OrvaneCore::Managers
