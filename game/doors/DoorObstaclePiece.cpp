/*
 * Knocks a shield piece loose: Fall detaches it, hands it to the physics with a random push and a
 * fixed spin, and schedules its removal. Repeated calls do nothing.
 */
#include "game/doors/DoorObstaclePiece.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/services/Random.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(DoorObstaclePiece)

void DoorObstaclePiece::Start() { Cache(); }

void DoorObstaclePiece::Cache() {
    if (_cached) return;
    _cached = true;
    _rigidbody.Reset(GetComponent<Engine::Rigidbody>());
    _boxCollider.Reset(GetComponent<Engine::BoxCollider>());
}

void DoorObstaclePiece::Fall() {
    if (_fallen) return;
    _fallen = true;
    // A hit can come before Start has run, so the components are looked up here if needed.
    Cache();
    // Once detached, the piece no longer moves or disappears with the door.
    transform().SetParent(nullptr, true);
    if (Engine::BoxCollider* box = _boxCollider.Get()) box->SetEnabled(true);
    if (Engine::Rigidbody* body = _rigidbody.Get()) {
        // A kinematic body ignores forces, so this must precede both impulses.
        body->isKinematic = false;
        const float x = Engine::Random::Range(-1.0f, 1.0f);
        const float z = Engine::Random::Range(-5.0f, -3.0f);
        _impactVector = Engine::Vector3(x, 0.0f, z);
        body->AddForceAtPosition(_impactVector, transform().Position() + _impactPosition, Engine::ForceMode::Impulse);
        body->AddTorque(Engine::Math::Forward * -2.0f, Engine::ForceMode::Impulse);
    }
    Engine::Scene::Destroy(&gameObject(), ClearAfterSeconds);
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
