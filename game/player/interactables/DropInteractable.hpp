// Authoring data of a drop: where the runner would come down. It starts no motion; content that wants the
// fall calls the unit's Drop.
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

class DropInteractable final : public BaseInteractable {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, targetTransform, cartesianGetter

    Engine::Ref<Engine::Transform> targetTransform;
    std::shared_ptr<Utility::CartesianGetter> cartesianGetter;
};

}  // namespace OrvaneGame::InGame::Interactable
