/*
 * Turns the component's public fields into calls on the shared audio device and keeps the voice
 * handles that come back. Play and PlayOneShot first pass CanPlay, then start a voice with the
 * current field values and call Remember to note them. LateUpdate drops the handles of ended
 * voices and, when a field differs from its noted value, pushes the new values to the voices still
 * held. Disabling or destroying the source goes through Stop.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"

namespace Engine {

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", &AudioSource::clip);
    v.Field("volume", &AudioSource::volume);
    v.Field("pitch", &AudioSource::pitch);
    v.Field("loop", &AudioSource::loop);
    v.Field("mute", &AudioSource::mute);
    v.Field("playOnAwake", &AudioSource::playOnAwake);
    v.Field("channel", &AudioSource::channel);
}
ORVANE_REGISTER_COMPONENT(AudioSource)

namespace {
// std::clamp hands NaN back unchanged, because comparisons with it are false, so NaN is turned
// into silence first.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

std::string AudioSource::Channel() const { return channel.empty() ? gameObject().Name() : channel; }

// Only the volume is limited to 1, not the product: volume 0.5 with scale 3 gives 1.5.
float AudioSource::VoiceVolume(float scale) const { return mute ? 0.0f : Clamp01(volume) * scale; }

bool AudioSource::CanPlay(const char* what) const {
    if (IsAlive() && IsActiveAndEnabled()) return true;
    Log::Warning("AudioSource '" + Channel() + "' is not active; " + what + " skipped");
    return false;
}

void AudioSource::Remember() {
    _sentVolume = volume;
    _sentPitch = pitch;
    _sentMute = mute;
    _sentLoop = loop;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip) {
        Log::Warning("AudioSource '" + Channel() + "' has no clip to play");
        return;
    }
    AudioDevice& device = Audio::Device();
    // The early returns above leave a playing voice alone; from here on the old one is replaced
    // instead of layered under the new one.
    device.Stop(_voice);
    const std::string name = Channel();
    _voice = device.Play(clip, {name, Clamp01(volume), pitch, loop, mute});
    Remember();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShotClip) {
        Log::Warning("AudioSource '" + Channel() + "': PlayOneShot without a clip");
        return;
    }
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    AudioDevice& device = Audio::Device();
    // Ended one-shots are dropped here as well as every frame, so a burst within one frame stays small.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    const std::string name = Channel();
    VoiceHandle voice = device.Play(oneShotClip, {name, Clamp01(volume) * scale, pitch, false, mute});
    // The scale is kept beside the handle so that LateUpdate can work out this voice's volume
    // again when the source's volume changes.
    if (voice.IsValid()) _oneShots.push_back({voice, scale});
    Remember();
}

// There is no CanPlay check here, so OnDisable and OnDestroy can call it whatever state the source
// is in. The handles are cleared too, so a second call has no voices left to stop.
void AudioSource::Stop() {
    AudioDevice& device = Audio::Device();
    device.Stop(_voice);
    _voice = {};
    for (const OneShot& s : _oneShots) device.Stop(s.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioDevice& device = Audio::Device();
    if (device.IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& s) { return device.IsPlaying(s.voice); });
}

void AudioSource::Awake() {
    // The returned service is not used; asking for it is enough to have the device advanced by
    // this runtime's frame loop.
    if (Runtime* rt = Runtime::Current()) rt->Service<AudioSystem>();
}

void AudioSource::OnEnable() {
    // Testing the clip here keeps a source without one from logging Play's warning each time it is
    // enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::LateUpdate() {
    AudioDevice& device = Audio::Device();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    // Clearing an ended voice lets the IsValid test below stand for "still playing".
    if (!device.IsPlaying(_voice)) _voice = {};
    if (volume == _sentVolume && pitch == _sentPitch && mute == _sentMute && loop == _sentLoop) return;
    if (_voice.IsValid()) {
        // Muting reaches a playing voice as volume 0 and not as a stop, so unmuting only has to
        // send the volume again.
        device.SetVolume(_voice, VoiceVolume(1.0f));
        device.SetPitch(_voice, pitch);
        device.SetLoop(_voice, loop);
    }
    for (const OneShot& s : _oneShots) {
        // With a scale of 0.8, lowering the source's volume from 1 to 0.5 takes this voice from
        // 0.8 to 0.4.
        device.SetVolume(s.voice, VoiceVolume(s.volumeScale));
        device.SetPitch(s.voice, pitch);
    }
    Remember();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine
