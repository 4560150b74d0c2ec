// The audio device of the window: SDL's default output, fed by the mixer from SDL's audio callback
// (float stereo at the mixer's rate; SDL converts to whatever the hardware wants).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.hpp"

namespace Engine {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 512;   // about 12 ms at 44100 Hz: taps are heard at once

    // Opens SDL's default output; nullptr (and the reason in `error`) when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string* error = nullptr);
    ~SdlAudioDevice() override;

    std::string_view Kind() const override { return "sdl"; }
    void Update(float unscaledDelta) override;

    const std::string& DriverName() const { return _driver; }

private:
    explicit SdlAudioDevice(int sampleRate) : AudioDevice(sampleRate) {}
    static void FillBuffer(void* self, uint8_t* stream, int length);

    uint32_t _device = 0;   // SDL_AudioDeviceID
    bool _subsystem = false;
    bool _reportedStop = false;
    std::string _driver;
};

}  // namespace Engine
