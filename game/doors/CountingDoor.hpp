// What the fire-rate and range doors share: a number that rises by one for every hand slap on the door's
// ground button, up to its maximum, a frame and plane coloured by the number's sign, and an amount handed
// to the figure once, when it runs through. A door passed without a counted slap hands over nothing.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "engine/tween/Tween.hpp"
#include "game/doors/ButtonMover.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
class MeshRenderer;
class TextLabel;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneGame::Player {
class PlayerManager;
}
namespace Game::Scripts::InGame::HandSystem {
class Hand;
}
namespace Game::Scripts::InGame::Utility {
class GroundButton;
class PlayerDetector;
}  // namespace Game::Scripts::InGame::Utility

namespace Game::Scripts::InGame::Player {

class CountingDoor : public Engine::Component {
public:
    static constexpr const char* HitState = "Hit";
    static constexpr const char* CloseState = "Close";
    static constexpr float CrossFadeSeconds = 0.2f;
    static constexpr float SfxDelaySeconds = 0.1f;   // real time

    void OnValidate(Engine::LoadContext& ctx);

    void TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& playerManager);
    void TriggerEnterWithHand(HandSystem::Hand& hand);
    void SetValueText();
    void SetValueMaterials();

    float CurrentValue() const { return _currentValue; }
    float CurrentRealValue() const { return _currentRealValue; }
    bool IsCounting() const { return _canTriggerEnterWithHand; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float startValue = 0.0f;
    float maxValue = 10.0f;   // not 0
    Engine::Ref<Utility::GroundButton> groundButton;
    Engine::Ref<Utility::PlayerDetector> playerDetector;
    Engine::Ref<Engine::Animator> mAnimator;   // optional
    Engine::Ref<Engine::TextLabel> valueTextField;
    Engine::Ref<Engine::MeshRenderer> doorRenderer, doorPole, doorPlaneRenderer;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> doorIncreaseSfx;   // optional
    Engine::Material positiveDoorMat, positiveDoorPlaneMat, negativeDoorMat, negativeDoorPlaneMat;

protected:
    CountingDoor() = default;

    // The designer fields every counting door has, around the ones a kind adds (listed by `kindFields`).
    static void CommonFields(Engine::FieldVisitor& v, void (*kindFields)(Engine::FieldVisitor&));

    // Called at creation, before the number is set.
    virtual void PrepareValues() {}
    // After a counted slap has moved the number: a kind may hold it at its maximum in its own way.
    virtual void LimitValue() {}
    // The amount the shown number stands for.
    virtual float RealValueOf(float value) const = 0;
    virtual void Apply(OrvaneGame::Player::PlayerManager& playerManager, float amount) = 0;

    float _currentRealValue = 0.0f;
    float _currentValue = 0.0f;

private:
    bool _isPositive = false;
    bool _isNegative = false;
    bool _canTriggerEnterWithHand = false;
    bool _disableTriggerWithPlayer = false;
    ButtonMover _buttonMover;
    Engine::Tween _increaseSfxTween;
    Engine::Connection _playerEnter, _handEnter;
};

}  // namespace Game::Scripts::InGame::Player
