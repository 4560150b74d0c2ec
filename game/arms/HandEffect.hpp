// The shockwave a slap leaves on the ground: a ring whose shader time runs once, and dust particles that
// play only when the slap dug no hole. It clears itself away after a second.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace Engine {
class FieldVisitor;
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine

namespace Game::Scripts::InGame::HandSystem {

class HandEffect final : public Engine::Component {
public:
    static constexpr float Lifetime = 1.0f;   // seconds

    static void Fields(Engine::FieldVisitor& v);   // shockwaveRenderer, handParticle, waveParticle

    // Puts the effect on the ground below `pos` and starts it; the particles play when `canGiveEffect`.
    void Init(const Engine::Vector3& pos, bool canGiveEffect);

    void OnDisable() override;

    Engine::Ref<Engine::MeshRenderer> shockwaveRenderer;   // its first material has the float "_time"
    Engine::Ref<Engine::ParticleSystem> handParticle;      // optional
    Engine::Ref<Engine::ParticleSystem> waveParticle;      // optional

private:
    Engine::Tween _shockWaveTween;
};

}  // namespace Game::Scripts::InGame::HandSystem
