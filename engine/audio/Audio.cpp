/*
 * Owns the one active output device in a function-local static and swaps it on request. Start
 * tries SDL and falls back to a null device, while Device fills an empty slot on demand, so
 * callers get a device at any time. References handed out last only until the next swap or
 * shutdown.
 */
#include "engine/audio/Audio.hpp"

#include <string>

#include "engine/services/Log.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SdlAudioDevice.hpp"

namespace Engine::Audio {

namespace {
struct State {
    std::unique_ptr<AudioDevice> device;
    bool reportedSilent = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

AudioDevice& Device() {
    State& s = S();
    if (!s.device) s.device = std::make_unique<NullAudioDevice>();
    return *s.device;
}

void SetDevice(std::unique_ptr<AudioDevice> device) {
    State& s = S();
    // The old device closes first: an SDL device stops its callback before a new one opens.
    s.device.reset();
    // A null argument leaves the slot empty; the next Device() call creates the null device.
    s.device = std::move(device);
}

NullAudioDevice& UseNullDevice(AudioMixer::Mode mode) {
    auto device = std::make_unique<NullAudioDevice>(kSampleRate, AudioMixer::kDefaultVoices, mode);
    // Taken before the move: ownership passes on but the object stays where it is, so the
    // reference remains good.
    NullAudioDevice& ref = *device;
    SetDevice(std::move(device));
    return ref;
}

NullAudioDevice* NullDevice() { return dynamic_cast<NullAudioDevice*>(&Device()); }

AudioDevice& Start(bool headless) {
    if (headless) return UseNullDevice();
    SetDevice(nullptr);   // release the old output before asking for a new one
    std::string error;
    if (auto sdl = SdlAudioDevice::Open(kSampleRate, &error)) {
        Log::Info("Audio: playing through SDL's '" + sdl->DriverName() + "' driver at " + std::to_string(kSampleRate) + " Hz");
        SetDevice(std::move(sdl));
        return Device();
    }
    State& s = S();
    // Repeated starts without sound warn once; Shutdown clears the flag.
    if (!s.reportedSilent) {
        s.reportedSilent = true;
        Log::Warning("Audio: no sound device could be opened (" + error + "); the game runs silent");
    }
    return UseNullDevice();
}

void Shutdown() {
    State& s = S();
    s.device.reset();
    s.reportedSilent = false;
}

}  // namespace Engine::Audio
