#include "framework/presentation/audio/PlaySfxOnClick.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"

namespace OrvaneCore::AudioSystem {

ORVANE_REGISTER_COMPONENT(PlaySfxOnClick)

void PlaySfxOnClick::Fields(Engine::FieldVisitor& v) { v.Field("sfx", &PlaySfxOnClick::sfx); }

void PlaySfxOnClick::OnValidate(Engine::LoadContext& ctx) {
    if (!sfx) ctx.Error("sfx is not set: a click sound needs its sound asset");
}

// Listening from creation to destruction, not only while enabled: a button that closes its own window (an
// exit, an advert's close) disables this component during the very click it must still sound. A hidden
// button cannot be clicked, so nothing plays while it is away.
void PlaySfxOnClick::Awake() {
    if (auto* button = GetComponent<Engine::UI::Button>())
        _click = button->onClick.Add([this] {
            if (sfx) sfx->PlaySfx();
        });
}

}  // namespace OrvaneCore::AudioSystem
