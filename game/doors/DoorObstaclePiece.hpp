// One loose piece of a door's shield: held in place until a hit knocks it off, then it drops away from
// the door, tumbling, and is cleared two seconds later.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class BoxCollider;
class Rigidbody;
}  // namespace Engine

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class DoorObstaclePiece final : public Engine::Component {
public:
    static constexpr float ClearAfterSeconds = 2.0f;

    void Start() override;
    void Fall();
    bool HasFallen() const { return _fallen; }

private:
    void Cache();

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::BoxCollider> _boxCollider;
    Engine::Vector3 _impactVector{0.0f};
    Engine::Vector3 _impactPosition{0.0f, 0.0f, 0.1f};   // where the knock lands, from the piece's centre
    bool _cached = false;
    bool _fallen = false;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
