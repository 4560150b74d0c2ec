#include "engine/audio/AudioSystem.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioDevice.hpp"

namespace Engine {

AudioSystem::AudioSystem(Runtime& runtime)
    : _runtime(runtime),
      _system(runtime.AddSystem(FramePhase::Render, "audio", [this] {
          // The device's mixer follows the runtime's pause: silent and held while the game has no focus.
          Audio::Device().Mixer().SetPaused(_runtime.Paused());
          Audio::Device().Update(Time::UnscaledDeltaTime());
      })) {}

AudioSystem::~AudioSystem() {
    _runtime.RemoveSystem(_system);
    // The device outlives the runtime; the next one starts with sound.
    Audio::Device().Mixer().SetPaused(false);
}

}  // namespace Engine
