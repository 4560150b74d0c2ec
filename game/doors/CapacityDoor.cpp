/*
 * Counts swallowed pieces into sliders and full sliders into arms. TriggerEnterWithCollectable
 * adds a piece's value to the current slider, SetFillImage turns that sum into the bar's goal, and
 * IncreaseSliderLevel books an arm and resets the slider. Update only eases the drawn fill toward
 * the goal, so the frame rate changes the picture, not the count. The figure's entry hands over
 * the arms and destroys the door.
 */
#include "game/doors/CapacityDoor.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/services/Log.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/NumberText.hpp"
#include "game/doors/CapacityCollectable.hpp"
#include "game/doors/CapacityCollectableDetector.hpp"
#include "game/doors/CapacityCollectableSliderCatalog.hpp"
#include "game/doors/ShockwaveDoorEffect.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace Game::Scripts::InGame::CapacitySystem {

ORVANE_REGISTER_COMPONENT(CapacityDoor)

void CapacityDoor::Fields(Engine::FieldVisitor& v) {
    v.Field("armLevel", &CapacityDoor::armLevel);
    v.Field("fillImage", &CapacityDoor::fillImage);
    v.Field("countText", &CapacityDoor::countText);
    v.Field("playerDetector", &CapacityDoor::playerDetector);
    v.Field("capacityCollectableDetector", &CapacityDoor::capacityCollectableDetector);
    v.Field("capacitySliderCatalog", &CapacityDoor::capacitySliderCatalog);
    v.Field("shockwaveTemplate", &CapacityDoor::shockwaveTemplate);
    v.Field("shockwaveSpawnRoot", &CapacityDoor::shockwaveSpawnRoot);
}

float CapacityDoor::SliderSize(int level) const {
    const CapacitySliderData* data = capacitySliderCatalog ? capacitySliderCatalog->GetSliderData(level) : nullptr;
    if (data) return data->sliderValueToLevelUp;
    // Content validation requires the catalog; a door made in code without one fills at the catalog default.
    Engine::Log::Error("CapacityDoor on '" + gameObject().Name() + "': no slider catalog entry; using " +
                       OrvaneCore::Helpers::ToDisplayText(CapacitySliderData{}.sliderValueToLevelUp));
    return CapacitySliderData{}.sliderValueToLevelUp;
}

void CapacityDoor::Awake() {
    _armCount = 0;
    _maxSliderValue = SliderSize(_sliderLevel);
    // The full width must be taken before ShowFill below, which sets the X scale to 0; read later,
    // it would be lost.
    if (Engine::Transform* bar = fillImage.Get()) _fillFullScale = bar->LocalScale().x;
    _fill = 0.0f;
    ShowFill();
    SetCountText();
}

void CapacityDoor::OnEnable() {
    if (auto* d = capacityCollectableDetector.Get())
        _collectableEnter = d->TriggerEnter.Add([this](CapacityCollectable& c) { TriggerEnterWithCollectable(c); });
    if (auto* d = playerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](OrvaneGame::Player::PlayerManager& p) { TriggerEnterWithPlayer(p); });
}

void CapacityDoor::OnDisable() {
    _collectableEnter.Disconnect();
    _playerEnter.Disconnect();
}

void CapacityDoor::Update() {
    // Closes a share of the gap: at 0.016 s it is 0.16, so a fill of 1 heading for 0 goes to 0.84.
    // From 0.1 s upward the clamp makes it 1, and the bar lands on its goal instead of
    // overshooting.
    const float k = Engine::Math::Clamp01(Engine::Time::DeltaTime() * FillRate);
    _fill += (_targetValue - _fill) * k;
    ShowFill();
}

void CapacityDoor::ShowFill() {
    if (Engine::Transform* bar = fillImage.Get()) {
        const Engine::Vector3 s = bar->LocalScale();
        bar->SetLocalScale(Engine::Vector3(_fill * _fillFullScale, s.y, s.z));
    }
}

void CapacityDoor::TriggerEnterWithCollectable(CapacityCollectable& capacityCollectable) {
    if (!capacityCollectable.CanInteract()) return;   // still flying: it lands on the lane first
    if (Engine::Transform* root = shockwaveSpawnRoot.Get(); root && !shockwaveTemplate.IsEmpty())
        gameObject().scene().Instantiate(shockwaveTemplate.name, root->Position(), root->Rotation(), root);
    // Taken before the piece is destroyed. A door with all its arms still swallows the piece but
    // adds nothing.
    const float increment = capacityCollectable.incrementValue;
    Engine::Scene::Destroy(&capacityCollectable.gameObject());
    if (_armCount >= MaxArms) return;
    _currentSliderValue += increment;
    SetFillImage();
    // Decided from the amount, not from the bar: the bar's easing depends on the frame time and would
    // miss the moment of a full slider at a frame time of zero.
    if (_currentSliderValue >= _maxSliderValue) IncreaseSliderLevel();
}

void CapacityDoor::SetFillImage() {
    // 4 swallowed of 10 gives a goal of 0.4; an overfull slider is held at 1.
    _targetValue = static_cast<float>(
        OrvaneCore::Helpers::Mathc::ClampedMap(_currentSliderValue, 0.0, _maxSliderValue, 0.0, 1.0));
}

// Runs after SetFillImage, whose goal it overrides with 0. With a slider of 10, a sum of 9 plus a
// piece of 3 gives one arm and the next slider starts at 0, so a single piece yields at most one
// arm.
void CapacityDoor::IncreaseSliderLevel() {
    ++_sliderLevel;
    ++_armCount;
    _currentSliderValue = 0.0f;   // what was swallowed beyond the slider is dropped
    _targetValue = 0.0f;
    _fill = 1.0f;                 // the bar shows full, then runs back down
    ShowFill();
    _maxSliderValue = SliderSize(_sliderLevel);
    SetCountText();
}

void CapacityDoor::SetCountText() {
    if (Engine::TextLabel* label = countText.Get()) label->text = "+" + OrvaneCore::Helpers::ToDisplayText(_armCount);
}

void CapacityDoor::TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& playerManager) {
    // The latch keeps a second entry from adding the arms again before the door is gone. A door
    // that filled no slider passes 0.
    if (_interactedWithPlayer) return;
    _interactedWithPlayer = true;
    playerManager.AddArm(armLevel, _armCount);
    playerManager.PlayBuffParticle();
    Engine::Scene::Destroy(&gameObject());
}

}  // namespace Game::Scripts::InGame::CapacitySystem
