// The short ripple a capacity door shows when it swallows a piece: the shader's "_time" runs from 0.1 to 1
// over a second, and the ripple is gone after 0.9 s.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace Engine {
class FieldVisitor;
class MeshRenderer;
}  // namespace Engine

namespace Game::Scripts::InGame::CapacitySystem {

class ShockwaveDoorEffect final : public Engine::Component {
public:
    static constexpr float FromTime = 0.1f;
    static constexpr float Seconds = 1.0f;
    static constexpr float LifeSeconds = 0.9f;

    static void Fields(Engine::FieldVisitor& v);   // mRenderer

    void Start() override;
    void OnDisable() override;

    Engine::Ref<Engine::MeshRenderer> mRenderer;

private:
    Engine::Tween _shockwaveTween;
};

}  // namespace Game::Scripts::InGame::CapacitySystem
