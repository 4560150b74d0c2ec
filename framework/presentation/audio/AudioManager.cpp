#include "framework/presentation/audio/AudioManager.hpp"

#include "engine/Registration.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(AudioManager)

void AudioManager::Construct() { MakeSingleton<AudioManager>(); }

}  // namespace OrvaneCore::Managers
