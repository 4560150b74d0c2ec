/*
 * Joins two doors so that passing one takes both away. Start listens to the first shot and the
 * pass of each door present; a pass removes the other door's listeners and then destroys this
 * object.
 */
#include "game/doors/DualUpgradeDoor.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/doors/UpgradeDoor.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(DualUpgradeDoor)

void DualUpgradeDoor::Fields(Engine::FieldVisitor& v) {
    v.Field("upgradeDoorLeft", &DualUpgradeDoor::upgradeDoorLeft);
    v.Field("upgradeDoorRight", &DualUpgradeDoor::upgradeDoorRight);
}

void DualUpgradeDoor::Start() {
    UpgradeDoor* left = upgradeDoorLeft.Get();
    UpgradeDoor* right = upgradeDoorRight.Get();
    if (left) {
        _leftShot = left->OnFirstShot.Add([this](UpgradeDoor&) { _hasFirstShot = true; });
        // The partner is read from its reference when the event fires, not captured at Start, so
        // Passed has to accept null.
        _leftPass = left->OnPlayerEnter.Add([this] { Passed(upgradeDoorRight.Get()); });
    }
    if (right) {
        _rightShot = right->OnFirstShot.Add([this](UpgradeDoor&) { _hasFirstShot = true; });
        _rightPass = right->OnPlayerEnter.Add([this] { Passed(upgradeDoorLeft.Get()); });
    }
}

void DualUpgradeDoor::Passed(UpgradeDoor* other) {
    // Done before the destruction, so the other door's events reach no listener while the pair is
    // going.
    if (other) other->RemoveAllListener();
    // Taking the pair away ends this component's own connections too, so it is the last thing done here.
    Engine::Scene::Destroy(&gameObject());
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
