// The game's overlay manager: the base overlay plus the upgrade area shown between runs and the screen spot
// that collectables fly to.
#pragma once
#include <utility>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/GameState.hpp"
#include "framework/presentation/ui/BaseUIManager.hpp"

namespace Engine {
class FieldVisitor;
class Camera;
}

namespace OrvaneCore::Managers {

class UIManager : public BaseUIManager {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Construct() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    void GameStateChanged(GameState state);
    // The collectables' target: a point 10 units along the camera ray through `collectablePoint`, in the
    // camera's local space, with the camera transform to convert it back, as the interface and camera stand now.
    std::pair<Engine::Vector3, Engine::Transform*> GetCollectablePos() const;
    bool HasPointPos() const { return _hasPointPos; }

    Engine::Ref<Engine::GameObject> upgradeButtonParent;
    Engine::Ref<Engine::GameObject> collectablePoint;

private:
    Engine::Ref<Engine::Transform> _cameraTransform;
    Engine::Ref<Engine::Camera> _camera;
    mutable Engine::Vector3 _lastCollectablePos{0.0f};   // the last answer, for when the camera or point is gone
    bool _hasPointPos = false;
    Engine::Connection _stateConnection;
};

}  // namespace OrvaneCore::Managers
