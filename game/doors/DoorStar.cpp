/*
 * Lights a star once and tells its listeners. ActivateStar plays the effects and passes on to
 * FireOnStarActivated, which raises the event and sets the flag that both methods check.
 */
#include "game/doors/DoorStar.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(DoorStar)

void DoorStar::Fields(Engine::FieldVisitor& v) {
    v.Field("animator", &DoorStar::animator);
    v.Field("activateParticle", &DoorStar::activateParticle);
    v.Field("moldRenderer", &DoorStar::moldRenderer);
}

void DoorStar::OnValidate(Engine::LoadContext& ctx) {
    if (const Engine::Animator* a = animator.Get()) {
        auto s = ctx.Enter("animator");
        // Loading reports an animator without the state that ActivateStar cuts to.
        a->RequireNames(ctx, {ActivateState}, {});
    }
}

void DoorStar::ActivateStar() {
    if (_isFilled) return;
    if (Engine::ParticleSystem* p = activateParticle.Get()) p->Play();
    if (Engine::Animator* a = animator.Get()) a->CrossFade(ActivateState, 0.0f);
    FireOnStarActivated();
}

void DoorStar::FireOnStarActivated() {
    if (_isFilled) return;
    // Listeners run while IsFilled() is still false, so a row asked from inside one does not count
    // this star yet.
    OnStarActivated.Raise(*this);
    _isFilled = true;
}

void DoorStar::UpdateMoldMaterial(const Engine::Material& mat) {
    // Replaces just the first material slot.
    if (Engine::MeshRenderer* r = moldRenderer.Get()) r->GetMaterial(0) = mat;
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
