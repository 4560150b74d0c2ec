// A framework check-out component: keeps its object under the finger while a touch moves, to see the touch
// pipeline working in a scene.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Camera;
}

namespace OrvaneCore::Managers {
class InputManager;
}

namespace OrvaneCore::InputSystemHandler {

class TouchEventArgs;

class TestInput : public Engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(const TouchEventArgs& args);

    Engine::Ref<Managers::InputManager> _inputManager;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Connection _performing;
};

}  // namespace OrvaneCore::InputSystemHandler
