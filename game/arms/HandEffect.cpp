/*
 * Plays a slap's ring and particles, then clears the effect away after Lifetime. For a pooled
 * effect Initialize must run before Init, because Init chooses between pool and destruction by
 * whether a return action is stored. Disabling ends both tweens, so neither carries over into the
 * next use.
 */
#include "game/arms/HandEffect.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MaterialTweens.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Tweens.hpp"

namespace Game::Scripts::InGame::HandSystem {

ORVANE_REGISTER_COMPONENT(HandEffect)

void HandEffect::Fields(Engine::FieldVisitor& v) {
    v.Field("shockwaveRenderer", &HandEffect::shockwaveRenderer);
    v.Field("handParticle", &HandEffect::handParticle);
    v.Field("waveParticle", &HandEffect::waveParticle);
}

void HandEffect::Init(const Engine::Vector3& pos, bool canGiveEffect) {
    // The height of the hand is dropped: the effect lies at y = 0.
    transform().SetPosition(Engine::Vector3(pos.x, 0.0f, pos.z));
    if (Engine::MeshRenderer* ring = shockwaveRenderer.Get())
        _shockWaveTween = Engine::TweenMaterialFloat(*ring, 0, "_time", 0.1f, 1.0f, Lifetime);
    if (canGiveEffect) {
        if (Engine::ParticleSystem* p = handParticle.Get()) p->Play();
        if (Engine::ParticleSystem* p = waveParticle.Get()) p->Play();
    }
    // Without a return action the effect belongs to no pool, so a delayed destroy is enough.
    if (!_returnToPool) {
        Engine::Scene::Destroy(&gameObject(), Lifetime);
        return;
    }
    // The delayed call holds a Ref instead of this and checks it, so it does nothing if the effect
    // has gone by then.
    Engine::Ref<HandEffect> self(this);
    _clearAway = Engine::Tweens::Get()
                     .DelayedCall(Lifetime, [self] {
                         if (HandEffect* effect = self.Get()) effect->ReturnToPool();
                     })
                     .SetLink(*this);
}

void HandEffect::OnDisable() {
    _shockWaveTween.Kill();
    _clearAway.Kill();
}

void HandEffect::Initialize(std::function<void(HandEffect&)> returnAction) {
    _returnToPool = std::move(returnAction);
    // Its tweens ended when it was put away; particles put away early would come back out with it.
    for (const auto& particles : {handParticle, waveParticle}) {
        if (Engine::ParticleSystem* p = particles.Get()) {
            p->Stop();
            p->Clear();
        }
    }
}

void HandEffect::ReturnToPool() {
    if (_returnToPool) _returnToPool(*this);
    else Engine::Scene::Destroy(&gameObject());
}

}  // namespace Game::Scripts::InGame::HandSystem
