/*
 * Runs the ripple's shader value forward and removes its object shortly afterwards.
 */
#include "game/doors/ShockwaveDoorEffect.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/MaterialTweens.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace Game::Scripts::InGame::CapacitySystem {

ORVANE_REGISTER_COMPONENT(ShockwaveDoorEffect)

void ShockwaveDoorEffect::Fields(Engine::FieldVisitor& v) { v.Field("mRenderer", &ShockwaveDoorEffect::mRenderer); }

void ShockwaveDoorEffect::Start() {
    if (Engine::MeshRenderer* r = mRenderer.Get()) _shockwaveTween = Engine::TweenMaterialFloat(*r, 0, "_time", FromTime, 1.0f, Seconds);
    // The object goes at 0.9 s, before the one-second tween ends, and it goes even when no
    // renderer is set.
    Engine::Scene::Destroy(&gameObject(), LifeSeconds);
}

// Stops the tween from writing to the renderer's material after the effect is disabled.
void ShockwaveDoorEffect::OnDisable() { _shockwaveTween.Kill(); }

}  // namespace Game::Scripts::InGame::CapacitySystem
