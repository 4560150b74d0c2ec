// A component that plays sounds: its own clip (Play, looping if asked) and any number of one-shots on top
// (PlayOneShot). Volume, pitch and mute apply to everything the source plays, also while it plays; the
// channel names the source in the device's records (the object's name unless set).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/audio/VoiceHandle.hpp"

namespace Engine {

class AudioClip;
class FieldVisitor;

class AudioSource final : public Component {
public:
    static void Fields(FieldVisitor& v);   // clip, volume, pitch, loop, mute, playOnAwake, channel

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // the mixer plays 0.1..3
    bool loop = false;          // for `clip`; one-shots never loop
    bool mute = false;          // keeps playing, silently
    bool playOnAwake = false;   // plays `clip` whenever the source is enabled
    std::string channel;        // empty: the object's name

    // Plays `clip` from its start (restarting it if it plays).
    void Play();
    // Plays `oneShotClip` once at volume × `volumeScale`, over whatever the source already plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);
    // Stops `clip` and every one-shot.
    void Stop();
    // True while `clip` or any one-shot still plays.
    bool IsPlaying() const;
    std::string Channel() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceHandle voice;
        float volumeScale;
    };
    bool CanPlay(const char* what) const;
    float VoiceVolume(float scale) const;
    void Remember();

    VoiceHandle _voice;
    std::vector<OneShot> _oneShots;
    // What the voices were last told, so that field changes reach voices that already play.
    float _sentVolume = 1.0f;
    float _sentPitch = 1.0f;
    bool _sentMute = false;
    bool _sentLoop = false;
};

}  // namespace Engine
