// Turns the wheel of arms: the wheel's local rotation about its X axis (across the road).
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
class Transform;
}

namespace Game::Scripts::InGame::Utility {

class PlayerRotator final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // targetTransform
    void OnValidate(Engine::LoadContext& ctx);

    // The wheel's local rotation becomes Euler (angle, 0, 0) degrees.
    void Rotate(float angle);

    Engine::Ref<Engine::Transform> targetTransform;
};

}  // namespace Game::Scripts::InGame::Utility
