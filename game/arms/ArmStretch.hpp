// Keeps an arm's visible limb reaching from the arm's root to its hand, wherever the slap clip put the hand
// this frame: the limb turns towards the hand and stretches to its distance. Clips then only move the
// hand, so blending a short and a long slap moves the hand along the ground in a straight line.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
class Transform;
}

namespace Game::Scripts::InGame::ArmSystem {

class ArmStretch final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // limb, hand
    void OnValidate(Engine::LoadContext& ctx);

    // After the animators: the limb faces the hand and its local Z scale is the distance to it.
    void LateUpdate() override;

    Engine::Ref<Engine::Transform> limb;   // a sibling of the hand, its model laid along its +Z from 0 to 1
    Engine::Ref<Engine::Transform> hand;
};

}  // namespace Game::Scripts::InGame::ArmSystem
