/*
 * Runs the knock-out of a piece at most once and skips whichever of its body, collider or wall
 * cannot be resolved.
 */
#include "game/player/interactables/WallObstaclePiece.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/player/interactables/WallObstacle.hpp"

namespace OrvaneGame::InGame::Interactable {

ORVANE_REGISTER_COMPONENT(WallObstaclePiece)

void WallObstaclePiece::Fields(Engine::FieldVisitor& v) {
    BaseObstacle::Fields(v);
    v.Field("rigidbody", &WallObstaclePiece::rigidbody);
    v.Field("boxCollider", &WallObstaclePiece::boxCollider);
    v.Field("wallObstacle", &WallObstaclePiece::wallObstacle);
}

void WallObstaclePiece::HandTriggerEnter(Hand& hand) {
    BaseObstacle::HandTriggerEnter(hand);
    KnockOut();
}

void WallObstaclePiece::KnockOut() {
    if (_knockedOut) return;
    _knockedOut = true;
    if (Engine::Rigidbody* body = rigidbody.Get()) {
        // A kinematic body ignores forces, so this has to be cleared before the impulse.
        body->isKinematic = false;
        body->AddForce(Engine::Math::Forward * 6.0f, Engine::ForceMode::Impulse);
    }
    if (Engine::BoxCollider* box = boxCollider.Get()) box->isTrigger = false;
    RemoveAllListener();
    // Done now because the piece lives for two more seconds; left in the list, it would still
    // count as standing in PieceCount.
    if (WallObstacle* wall = wallObstacle.Get()) wall->RemovePiece(*this);
    Engine::Scene::Destroy(&gameObject(), 2.0f);
}

}  // namespace OrvaneGame::InGame::Interactable
