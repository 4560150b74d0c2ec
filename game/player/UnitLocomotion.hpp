// Forward motion of a running unit along the road (+Z): acceleration towards its target speed, knock-back,
// timed boosts and overrides, and its short vertical and level-end motions (bump, jump, drop, the bounce
// back from a level-end column, the jump onto the podium). Sideways motion belongs to the steering.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "game/player/UnitComponent.hpp"

namespace Engine {
class FieldVisitor;
class Transform;
}  // namespace Engine

namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::UnitPhysicalSystem {

class UnitBumpEffectSettings;

class UnitLocomotion final : public UnitComponent {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Construct(std::shared_ptr<const UnitSettings> unitSettings, UnitManager* unitManager) override;

    // Brings the forward motion up to the present moment on the player's time and returns (world Z of the
    // moving root, speed used). It is called in every physics step as well as every frame, each call
    // covering the time since the last, so that the physics always sees the unit where it is at the
    // step's moment and reacts to what it met before the unit goes on: however long a frame, the unit
    // runs the same course.
    std::pair<float, float> MoveForward();
    // The unit runs from this moment on: the next step covers only the time since.
    void BeginMoving();

    // The target speed rises by `power` and the acceleration triples from the next frame, for `time`
    // seconds of real time. Boosts may overlap: each ends on its own, and when the last one has ended the
    // unit is back on its base speed and acceleration.
    void SpeedBoost(float power, float time);
    // Knock-back: the speed drops to the negative speed at once and recovers; `backToPositiveSpeed` runs
    // once, in the first step that moves forward again.
    void HitSomething(std::function<void()> backToPositiveSpeed);
    // While `canOverride` is set the unit moves at `newSpeed`; its own speed keeps recovering underneath.
    void OverrideSpeed(float newSpeed, bool canOverride);

    Engine::Sequence Bump();
    Engine::Sequence Jump(const Engine::Vector3& targetPosition, float rampOffset);
    Engine::Tween Drop(const Engine::Vector3& targetPosition);
    // Bounces the unit 4 units back (along -Z) in two hops.
    void HitLevelEndColumn();
    // Jumps the unit onto `podiumTarget`; on landing it becomes the target's child and `onLanded` runs.
    void LevelEndSuccessAnim(Engine::Transform& podiumTarget, std::function<void()> onLanded);

    void OnDisable() override;

    bool IsFall() const { return _isFall; }
    Engine::Transform* MoveTransform() const { return moveTransform.Get(); }
    // The unit's own speed without boosts: the designer's override or the settings' move speed.
    float BaseSpeed() const { return _baseMoveSpeed; }
    float TargetSpeed() const { return _moveSpeed; }
    float AccelerationValue() const { return _accelerationValue; }
    float CurrentSpeed() const { return _currentSpeed; }
    bool CanOverrideSpeed() const { return _canOverridedSpeed; }
    float OverriddenSpeed() const { return _overridedSpeed; }
    int ActiveBoostCount() const { return static_cast<int>(_activeBoosts.size()); }

    Engine::EventList<> OnFalling;

    bool overrideUnitSpeed = false;
    float unitSpeed = 0.0f;
    Engine::Ref<Engine::Transform> moveTransform;
    float jumpDuration = 2.0f;
    float dropDuration = 1.0f;
    std::shared_ptr<UnitBumpEffectSettings> bumpSettings;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> fallSfxData;   // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> jumpSfxData;   // optional

private:
    struct Boost {
        int64_t id;
        float power;
    };
    void BeginBoost(int64_t id, float power);
    void EndBoost(int64_t id);
    void ApplyBoosts();
    // A duration shortened when the unit runs faster than its base speed; unchanged within 0.01 of it, or
    // when either speed is not positive (no division by a stopped or reversing unit).
    float SpeedScaledDuration(float duration) const;
    void SetWorldY(float y);
    float Accelerate(float dt);

    float _baseMoveSpeed = 0.0f;
    float _baseAcceleration = 0.0f;
    float _moveSpeed = 0.0f;
    float _accelerationValue = 0.0f;
    float _negativeSpeed = 0.0f;
    bool _haveNegativeSpeed = false;
    Engine::Vector3 _dropDirection{0.0f};
    float _currentSpeed = 0.0f;
    double _clock = 0.0;       // the game time the motion has been brought up to
    int _clockFrame = -2;      // the frame in which it was
    Engine::Sequence _jumpSequence;
    Engine::Tween _dropTween;
    Engine::Sequence _bumpTween;
    Engine::Tween _levelEndTween;
    std::vector<Engine::Tween> _boostCalls;
    std::vector<Boost> _activeBoosts;
    int64_t _nextBoostId = 1;
    std::shared_ptr<const UnitSettings> _unitSettings;
    std::function<void()> OnBackToPossitiveSpeed;
    Engine::Ref<UnitManager> _unitManager;
    bool _isFall = false;
    bool _canOverridedSpeed = false;
    float _overridedSpeed = 0.0f;
};

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
