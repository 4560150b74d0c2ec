// Authoring data of a ramp: where the runner would land and how high it would fly. Entering it only stops
// it listening; content that wants the flight calls the unit's Jump.
#pragma once
#include <memory>

#include "engine/core/Ref.hpp"
#include "game/player/interactables/BaseInteractable.hpp"

namespace Engine {
class Transform;
}
namespace OrvaneGame::Utility {
class CartesianGetter;
}

namespace OrvaneGame::InGame::Interactable {

class RampInteractable final : public BaseInteractable {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, targetTransform, rampOffset, changeCamera, targetCartesianGetter

    void PlayerTriggerEnter(PlayerManager& player) override;

    Engine::Ref<Engine::Transform> targetTransform;
    float rampOffset = 3.0f;
    bool changeCamera = false;
    std::shared_ptr<Utility::CartesianGetter> targetCartesianGetter;
};

}  // namespace OrvaneGame::InGame::Interactable
