// Two upgrade doors side by side, coupled: the figure can pass only one of them. Passing either takes the
// pair away, and the other door stops listening at once, so both entered in one physics step still give
// one pass.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class UpgradeDoor;

class DualUpgradeDoor final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // upgradeDoorLeft, upgradeDoorRight

    void Start() override;
    bool HasFirstShot() const { return _hasFirstShot; }

    Engine::Ref<UpgradeDoor> upgradeDoorLeft;
    Engine::Ref<UpgradeDoor> upgradeDoorRight;

private:
    void Passed(UpgradeDoor* other);

    bool _hasFirstShot = false;
    Engine::Connection _leftShot, _rightShot, _leftPass, _rightPass;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
