/*
 * Plays the landing on a finish podium and tells where the figure should stand, with fallbacks for
 * the parts left unset.
 */
#include "game/levelend/LevelEndPodium.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "framework/presentation/audio/SfxData.hpp"

namespace OrvaneGame::LevelEnd {

ORVANE_REGISTER_COMPONENT(LevelEndPodium)

void LevelEndPodium::Fields(Engine::FieldVisitor& v) {
    v.Field("myAnimator", &LevelEndPodium::myAnimator);
    v.Field("podiumInteractionTransform", &LevelEndPodium::podiumInteractionTransform);
    v.Field("landingSfx", &LevelEndPodium::landingSfx);
}

void LevelEndPodium::OnValidate(Engine::LoadContext& ctx) {
    // The state is started by name, so a set animator must know that name at load; a podium
    // without an animator passes.
    if (const Engine::Animator* animator = myAnimator.Get()) {
        auto s = ctx.Enter("myAnimator");
        animator->RequireNames(ctx, {PodiumState}, {});
    }
}

void LevelEndPodium::PlayPodiumAnimation() {
    // A fade time of zero switches to the podium state at once, without blending.
    if (Engine::Animator* a = myAnimator.Get()) a->CrossFade(PodiumState, 0.0f);
    if (landingSfx) landingSfx->PlaySfx();
}

Engine::Transform& LevelEndPodium::PodiumInteractionTransform() const {
    Engine::Transform* spot = podiumInteractionTransform.Get();
    // The fallback lets callers take a reference without a null check.
    return spot ? *spot : transform();
}

}  // namespace OrvaneGame::LevelEnd
