/*
 * Plays the component's sound asset through SfxData when the object starts; with no asset set it
 * stays silent.
 */
#include "framework/presentation/audio/PlaySfxOnStart.hpp"

#include "engine/content/Registration.hpp"

namespace OrvaneCore::AudioSystem {

ORVANE_REGISTER_COMPONENT(PlaySfxOnStart)

void PlaySfxOnStart::Fields(Engine::FieldVisitor& v) { v.Field("sfx", &PlaySfxOnStart::sfx); }

void PlaySfxOnStart::Start() {
    if (sfx) sfx->PlaySfx();
}

}  // namespace OrvaneCore::AudioSystem
