// The shockwave a slap leaves on the ground: a ring whose shader time runs once, and dust particles that
// play only when the slap dug no hole. It clears itself away after a second: back to the level's pool when
// it came from one, else destroyed.
#pragma once
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/helpers/ObjectPool.hpp"

namespace Engine {
class FieldVisitor;
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine

namespace Game::Scripts::InGame::HandSystem {

class HandEffect final : public Engine::Component,
                         public OrvaneCore::Essential::ObjectPooling::IPoolable<HandEffect> {
public:
    static constexpr float Lifetime = 1.0f;   // seconds

    static void Fields(Engine::FieldVisitor& v);   // shockwaveRenderer, handParticle, waveParticle

    // Puts the effect on the ground below `pos` and starts it; the particles play when `canGiveEffect`.
    void Init(const Engine::Vector3& pos, bool canGiveEffect);

    void OnDisable() override;

    // Pooling: a pulled effect starts clean (no ring tween, no particles, no clearing pending from before).
    void Initialize(std::function<void(HandEffect&)> returnAction) override;
    void ReturnToPool() override;

    Engine::Ref<Engine::MeshRenderer> shockwaveRenderer;   // its first material has the float "_time"
    Engine::Ref<Engine::ParticleSystem> handParticle;      // optional
    Engine::Ref<Engine::ParticleSystem> waveParticle;      // optional

private:
    Engine::Tween _shockWaveTween;
    Engine::Tween _clearAway;
    std::function<void(HandEffect&)> _returnToPool;
};

}  // namespace Game::Scripts::InGame::HandSystem
