// A door on the side lane that swallows sliding capacity pieces: every full slider is one more arm, up to
// five, handed to the figure when it runs through. The number of arms follows the amount swallowed
// directly; the bar only pictures it, easing toward the fill.
#pragma once
#include <memory>

#include "engine/content/TemplateRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class GameObject;
class TextLabel;
class Transform;
}  // namespace Engine
namespace OrvaneGame::Player {
class PlayerManager;
}
namespace Game::Scripts::InGame::Utility {
class PlayerDetector;
}

namespace Game::Scripts::InGame::CapacitySystem {

class CapacityCollectable;
class CapacityCollectableDetector;
class CapacityCollectableSliderCatalog;
class ShockwaveDoorEffect;

class CapacityDoor final : public Engine::Component {
public:
    static constexpr int MaxArms = 5;
    static constexpr float FillRate = 10.0f;   // per second: the share of the way the bar closes per frame

    static void Fields(Engine::FieldVisitor& v);

    void TriggerEnterWithCollectable(CapacityCollectable& capacityCollectable);
    void TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& playerManager);
    void IncreaseSliderLevel();
    void SetFillImage();
    void SetCountText();

    int ArmCount() const { return _armCount; }
    int SliderLevel() const { return _sliderLevel; }
    float CurrentSliderValue() const { return _currentSliderValue; }
    float Fill() const { return _fill; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int armLevel = 1;
    // The bar: its local X scale is the fill times its authored X scale (world-space doors have no canvas).
    Engine::Ref<Engine::Transform> fillImage;
    Engine::Ref<Engine::TextLabel> countText;
    Engine::Ref<Utility::PlayerDetector> playerDetector;
    Engine::Ref<CapacityCollectableDetector> capacityCollectableDetector;
    std::shared_ptr<CapacityCollectableSliderCatalog> capacitySliderCatalog;
    Engine::TemplateRef<ShockwaveDoorEffect> shockwaveTemplate;   // optional
    Engine::Ref<Engine::Transform> shockwaveSpawnRoot;

private:
    float SliderSize(int level) const;
    void ShowFill();

    int _sliderLevel = 1;
    int _armCount = 0;
    float _maxSliderValue = 0.0f;
    float _currentSliderValue = 0.0f;
    bool _interactedWithPlayer = false;
    float _targetValue = 0.0f;
    float _fill = 0.0f;
    float _fillFullScale = 1.0f;
    Engine::Connection _collectableEnter;
    Engine::Connection _playerEnter;
};

}  // namespace Game::Scripts::InGame::CapacitySystem
