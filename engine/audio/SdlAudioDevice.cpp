#include "engine/audio/SdlAudioDevice.hpp"

#include <SDL.h>

#include "engine/services/Log.hpp"

namespace Engine {

static_assert(sizeof(Uint8) == sizeof(uint8_t));

void SdlAudioDevice::FillBuffer(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = length / static_cast<int>(sizeof(float) * kChannels);
    device->_mixer.Mix(reinterpret_cast<float*>(stream), frames, kChannels);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string* error) {
    auto fail = [error](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio driver");
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(sampleRate));
    device->_subsystem = true;

    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = [](void* self, Uint8* stream, int length) { FillBuffer(self, stream, length); };
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts rate, format and channels for us, so the callback always gets
    // float stereo at our rate.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return fail("no output device");
    device->_device = id;
    if (const char* driver = SDL_GetCurrentAudioDriver()) device->_driver = driver;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for a running callback to return, so the mixer outlives every use by the audio thread.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Update(float unscaledDelta) {
    if (!_reportedStop && SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_STOPPED) {
        _reportedStop = true;
        Log::Warning("Audio: the sound device has stopped (unplugged?); sounds are no longer heard");
    }
    AudioDevice::Update(unscaledDelta);
}

}  // namespace Engine
