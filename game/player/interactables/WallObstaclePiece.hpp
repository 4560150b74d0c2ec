// One loose piece of a wall obstacle. A hand knocks it out: it turns into a solid body flung forward,
// leaves its wall, and is cleared away two seconds later.
#pragma once
#include "engine/core/Ref.hpp"
#include "game/player/interactables/BaseObstacle.hpp"

namespace Engine {
class Rigidbody;
class BoxCollider;
}  // namespace Engine

namespace OrvaneGame::InGame::Interactable {

class WallObstacle;

class WallObstaclePiece final : public BaseObstacle {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, rigidbody, boxCollider, wallObstacle

    void HandTriggerEnter(Hand& hand) override;
    // What a hand does to the piece; safe to call more than once (only the first counts).
    void KnockOut();
    bool IsKnockedOut() const { return _knockedOut; }

    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Ref<Engine::BoxCollider> boxCollider;
    Engine::Ref<WallObstacle> wallObstacle;

private:
    bool _knockedOut = false;
};

}  // namespace OrvaneGame::InGame::Interactable
