// The game's audio output, chosen once at start-up: SDL's device when playing in a window, the null
// device when headless or when no output can be opened. Used from the game thread only.
#pragma once
#include <memory>

#include "engine/audio/AudioMixer.hpp"

namespace Engine {

class AudioDevice;
class NullAudioDevice;

namespace Audio {

// Clips are synthesised at this rate and the mixer runs at it; SDL converts to the hardware's rate.
inline constexpr int kSampleRate = 44100;

// The active device; until one is chosen, a null device.
AudioDevice& Device();
// Replaces the active device (the old one closes and its voices end); nullptr goes back to a null device.
void SetDevice(std::unique_ptr<AudioDevice> device);
// Installs a fresh null device and returns it (tests, headless runs): by default one that keeps time only;
// Mix renders what would be heard (tests of the output).
NullAudioDevice& UseNullDevice(AudioMixer::Mode mode = AudioMixer::Mode::Clock);
// The active device if it is a null device, else nullptr.
NullAudioDevice* NullDevice();

// Start-up choice: headless runs get the null device; a window gets SDL's default output, or, when none
// can be opened, the null device and one log line saying the game runs silent.
AudioDevice& Start(bool headless);
// Closes the device and forgets what start-up has already reported.
void Shutdown();

}  // namespace Audio
}  // namespace Engine
