#include "engine/audio/AudioSystem.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioDevice.hpp"

namespace Engine {

AudioSystem::AudioSystem(Runtime& runtime)
    : _runtime(runtime),
      _system(runtime.AddSystem(FramePhase::Render, "audio", [] { Audio::Device().Update(Time::UnscaledDeltaTime()); })) {}

AudioSystem::~AudioSystem() { _runtime.RemoveSystem(_system); }

}  // namespace Engine
