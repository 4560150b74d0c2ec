/*
 * Moves its own object to the point under the finger while a touch is performing. It finds the
 * input manager and main camera in Awake, retries in OnEnable, and listens only while enabled.
 */
#include "framework/input/TestInput.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"
#include "framework/input/InputManager.hpp"

namespace OrvaneCore::InputSystemHandler {

ORVANE_REGISTER_COMPONENT(TestInput)

void TestInput::Awake() {
    _inputManager.Reset(gameObject().scene().FindFirstObjectOfType<Managers::InputManager>());
    _camera.Reset(Engine::Camera::Main());
}

// Managers and cameras may come into the scene after this object: look again when they were missing.
void TestInput::OnEnable() {
    if (!_inputManager) _inputManager.Reset(gameObject().scene().FindFirstObjectOfType<Managers::InputManager>());
    if (!_camera) _camera.Reset(Engine::Camera::Main());
    // With no manager found, nothing is connected and the next enable is the next attempt.
    if (Managers::InputManager* input = _inputManager.Get())
        _performing = input->OnPerformingTouch.Add([this](const TouchEventArgs& a) { Follow(a); });
}

void TestInput::OnDisable() { _performing.Disconnect(); }

void TestInput::Follow(const TouchEventArgs& args) {
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    // A camera at z = -10 gives 10, its distance to the plane z = 0.
    const float depth = -camera->transform().Position().z;
    const Engine::Vector3 world = camera->ScreenToWorldPoint({args.Position().x, args.Position().y, depth});
    Engine::Transform& own = transform();
    // Only x and y follow the finger; the object keeps its own z, and so its depth order.
    own.SetPosition({world.x, world.y, own.Position().z});
}

}  // namespace OrvaneCore::InputSystemHandler
