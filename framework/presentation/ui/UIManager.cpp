#include "framework/presentation/ui/UIManager.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/core/GameStateHandler.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(UIManager)

void UIManager::Fields(Engine::FieldVisitor& v) {
    BaseUIManager::Fields(v);
    v.Field("upgradeButtonParent", &UIManager::upgradeButtonParent);
    v.Field("collectablePoint", &UIManager::collectablePoint);
}

void UIManager::Construct() {
    if (auto* cam = Engine::Camera::Main()) {
        _camera.Reset(cam);
        _cameraTransform.Reset(&cam->transform());
    }
    BaseUIManager::Construct();
    MakeSingleton<UIManager>();
}

void UIManager::Start() {
    if (auto* handler = GameStateHandler::Instance())
        _stateConnection = handler->OnGameStateChanged.Add([this](GameState s) { GameStateChanged(s); });
}

void UIManager::OnDisable() {
    _stateConnection.Disconnect();
    BaseUIManager::OnDisable();
}

void UIManager::GameStateChanged(GameState state) {
    auto* area = upgradeButtonParent.Get();
    if (!area) return;
    if (state == GameState::InGame) area->SetActive(false);
    else if (state == GameState::Init) area->SetActive(true);
}

// Worked out whenever a collectable asks, not once: the camera's lens changes between its states and the
// screen may be resized, and a target kept from the first step would then sit beside the counter. Asking
// is rare (once per collectable) and the camera only moves after the frame's updates, so the answer is the
// one a physics step of the same frame would have given, without the interface walk every step.
void UIManager::FixedUpdate() {
    if (!_camera) {
        // The camera rig may be created after the interface.
        if (auto* cam = Engine::Camera::Main()) {
            _camera.Reset(cam);
            _cameraTransform.Reset(&cam->transform());
        }
    }
    if (_camera && collectablePoint) _hasPointPos = true;
}

std::pair<Engine::Vector3, Engine::Transform*> UIManager::GetCollectablePos() const {
    auto* cam = _camera.Get();
    auto* point = collectablePoint.Get();
    if (cam && point) {
        Engine::UI::Rect rect = Engine::UI::RectTransform::ScreenRectOf(*point);
        Engine::Vector2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
        Engine::Ray ray = cam->ScreenPointToRay(centre);
        Engine::Vector3 world = ray.origin + ray.direction * 10.0f;
        _lastCollectablePos = cam->transform().InverseTransformPoint(world);
    }
    return {_lastCollectablePos, _cameraTransform.Get()};
}

}  // namespace OrvaneCore::Managers
