// One spoke of the player's wheel of arms. It carries a hand and scrubs its slap clip from the wheel angle:
// a build-up, a hit and a retract phase, with one slap of the hand at the end of every hit phase; in the
// bonus section it throws its hand forward instead and grows a new one under the wheel. It also plays its
// slide to a new place on the wheel, its grow-in and the exchange of its hand.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/tween/Tween.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
class ParticleSystem;
class Scene;
class Transform;
}  // namespace Engine
namespace Game::Scripts::InGame::HandSystem {
class Hand;
class HandCatalog;
struct HandData;
}  // namespace Game::Scripts::InGame::HandSystem
namespace Game::Scripts::InGame::Utility {
class PlayerArmManager;
}

namespace Game::Scripts::InGame::ArmSystem {

class Arm final : public Engine::Component {
public:
    using Hand = HandSystem::Hand;

    // The facing (dot of the arm's forward with the world's) at the ends of the slap phases.
    static constexpr float BuildUpStartDot = 1.0f;
    static constexpr float HitStartDot = 0.96f;
    static constexpr float HitEndDot = 0.72f;
    static constexpr float RetractEndDot = 0.01f;
    // The ranges that the short and the long reach of the slap stand for.
    static constexpr float ShortReachRange = 2.1f;
    static constexpr float LongReachRange = 23.7f;
    // Seconds a hand dropped by an animated exchange lies on the road before it goes.
    static constexpr float DroppedHandLifetime = 3.0f;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    // Called every frame by the wheel with the current range.
    void CheckMovementCases(float range);
    // Drives the slap from the facing `dot`; nothing while the hand is being exchanged.
    void SetAnimationValue(float dot);
    // Slides to a new place on the wheel (its separator turns along) over `duration` seconds.
    void LerpLocalPosAndRot(float duration, const Engine::Vector3& pos, const Engine::Quaternion& rot,
                            const Engine::Quaternion& sepRot);
    void SetScale(const Engine::Vector3& scale, float duration);
    // Exchanges the hand: at once, or by dropping the old one and settling the new one into the hand root
    // over a second. An exchange still running is cancelled first (its incoming hand is destroyed).
    void AddHand(Hand& hand, bool instant);
    void PlayArmParticle();
    // Bonus mode from now on: the arm throws its hand instead of slapping.
    void SetReadyForBonus();

    // A new hand from `data` (its damage set) under `parent` (nullptr: the scene's root); nullptr, logged,
    // when the entry names no template or its template has no hand.
    static Hand* SpawnHand(Engine::Scene& scene, const HandSystem::HandData& data, Engine::Transform* parent);

    // Raised at every slap, with the slapping hand.
    Engine::EventList<Hand&> OnHandHit;
    // Raised when the arm got a hand of another level than its own: the wheel replaces the arm.
    Engine::EventList<Hand&, Arm&> OnNewHandAdded;

    int Level() const { return level; }
    Hand* CurrentHand() const { return _currentHand.Get(); }
    Utility::PlayerArmManager* PlayerArmManager() const;
    void SetPlayerArmManager(Utility::PlayerArmManager* manager);
    Engine::Transform* Seperator() const { return _seperator.Get(); }
    void SetSeperator(Engine::Transform* separator) { _seperator.Reset(separator); }

    // What the arm last gave its animator ("MotionTime", "Blend"), and its modes.
    float MotionTime() const { return _motionTime; }
    float Blend() const { return _blend; }
    bool HandChanging() const { return _handChanging; }
    bool Sliding() const { return _disableMovement; }
    bool InBonus() const { return _inBonus; }

    void Awake() override;
    void OnDisable() override;

    // ---- designer fields ----
    int level = 1;
    Engine::Ref<Engine::Animator> mAnimator;   // float parameters "MotionTime" and "Blend"
    Engine::Ref<Engine::Transform> handRoot;
    std::shared_ptr<HandSystem::HandCatalog> handCatalog;
    Engine::Ref<Engine::ParticleSystem> armParticle;   // optional

private:
    Hand* SpawnOwnHand(const HandSystem::HandData& data);   // under the hand root
    void FinishExchange(Hand& hand);
    void DropHand(Hand& hand);
    void SetMotionTime(float t);
    void SetBlend(float b);
    float DeltaZ() const;
    Engine::Routine Slide(Engine::Vector3 pos, Engine::Quaternion rot, Engine::Quaternion sepRot);

    Engine::Ref<Utility::PlayerArmManager> _playerArmManager;
    int _totalFrame = 60;
    int _buildUpEndFrame = 10;
    int _hitEndFrame = 30;
    int _retractEndFrame = 60;
    Engine::Ref<Hand> _currentHand;
    Engine::Ref<Hand> _incomingHand;   // settling into the hand root during an animated exchange
    uint32_t _exchangeSerial = 0;      // tells a finished settle from one that was cancelled
    Engine::Ref<Engine::Transform> _seperator;
    bool _disableMovement = false;
    float _shotRange = 0.0f;
    bool _hasHand = false;
    bool _handEffectGiven = false;
    float _lastDot = 0.0f;             // the bonus throw catches a facing window passed within one frame
    float _localPosTimer = 0.0f;
    float _localPosDuration = 0.0f;
    Engine::Vector3 _initLocalPos{0.0f};
    Engine::Quaternion _initLocalRot{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion _separatorInitRot{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::RoutineId _slideRoutine = 0;
    Engine::Tween _scaleTween;
    bool _handChanging = false;
    bool _inBonus = false;
    float _motionTime = 0.0f;
    float _blend = 0.0f;
    int _motionTimeParameter = -1;
    int _blendParameter = -1;
};

}  // namespace Game::Scripts::InGame::ArmSystem
