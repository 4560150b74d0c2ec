// A block on the road with a number and a stack of capacity pieces. Hands wear the number down by their
// damage; as it falls, pieces break off in proportion and head for the side lane, where a capacity door
// turns them into arms. The block closes when its last piece is off or when the figure reaches it. On
// randomised levels its number grows by a remotely configured step.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "game/arms/HandHitMemory.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
class TextLabel;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneCore::CoreMechanics::StandardMechanics {
class Mover;
}
namespace OrvaneGame::Player {
class PlayerManager;
}
namespace Game::Scripts::InGame::HandSystem {
class Hand;
}
namespace Game::Scripts::InGame::Utility {
class HandDetector;
class PlayerDetector;
}  // namespace Game::Scripts::InGame::Utility

namespace Game::Scripts::InGame::CapacitySystem {

class CapacityCollectable;

class CapacityCollectableHolder final : public Engine::Component {
public:
    static constexpr const char* HitState = "Hit";
    static constexpr const char* CloseState = "Close";
    static constexpr float DamageDelaySeconds = 1.0f / 6.0f;   // real time: the slap lands, then the number drops

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    static int CapacityRandomIncreaseValue();
    // What a randomised level adds to the starting number: (|L − A| ÷ R + 1) × step, integer division, 0 ÷.
    static float RandomIncrease(int levelNumber, int authoredLevels, int randomLevels, int step);

    void TriggerEnterWithHand(HandSystem::Hand& hand);
    void TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& playerManager);
    void SetValueTextField();
    void CloseObj(bool showText);

    float CurrentValue() const { return _currentValue; }
    int DroppedSegmentCount() const { return _droppedSegmentCount; }
    bool IsClosed() const { return _disableInteractWithHand; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float targetValue = 30.0f;
    float collectableXP = 1.0f;
    bool startMoveOnHit = false;
    bool stopMoveOnHit = false;
    std::vector<Engine::Ref<CapacityCollectable>> capacityCollectables;
    Engine::Ref<Utility::HandDetector> handDetector;
    Engine::Ref<Utility::PlayerDetector> playerDetector;
    Engine::Ref<Engine::TextLabel> valueTextField;                 // optional
    Engine::Ref<Engine::Animator> mAnimator;                       // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> hitSfx;     // optional

private:
    void TakeDamage(float damage);

    float _currentValue = 0.0f;
    int _droppedSegmentCount = 0;
    // Two slaps remembered: one hand counts once per slap, so a wheel of one or two arms still wears it down.
    HandSystem::HandHitMemory _triggeredHands{2};
    bool _canInteract = false;
    Engine::Ref<OrvaneCore::CoreMechanics::StandardMechanics::Mover> _mover;
    bool _isRandom = false;
    bool _triggeredWithPlayer = false;
    bool _moverStopped = false, _moverStarted = false;
    bool _disableInteractWithHand = false;
    Engine::Connection _handEnter;
    Engine::Connection _playerEnter;
};

}  // namespace Game::Scripts::InGame::CapacitySystem
