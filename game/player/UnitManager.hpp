// Drives a running unit every frame and every physics step according to the game state: it runs in play
// and in the bonus, stands while paused or before the start, and stops for good once the level is finished.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "framework/core/GameState.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace Engine {
class FieldVisitor;
class Transform;
}  // namespace Engine

namespace OrvaneGame::InGame::UnitPhysicalSystem {

class UnitSettings;
class UnitLocomotion;

class UnitManager final : public Engine::Component, public OrvaneCore::Helpers::IOrvaneObject {
public:
    static void Fields(Engine::FieldVisitor& v);

    // Builds the locomotion and starts following the game state; the player calls it on its first frame.
    void Initialize();
    void FireOnGameStateChanged(OrvaneCore::Managers::GameState state);
    void InGameUpdate();
    // Same as a finished level: the unit stands until OpenMovement.
    void StopAllMovement();
    void OpenMovement();
    void FireOnFall();

    void Hit(std::function<void()> backToPositiveSpeed);
    void Bump();
    void SpeedBoost(float power, float time);
    void OverrideSpeed(float speed, bool canOverride);
    void LevelEndSuccessAnim(Engine::Transform& podiumTarget, std::function<void()> onLanded);
    void HitLevelEndColumn();

    Engine::InstanceId InstanceID() const override { return _instanceId; }
    void SetInstanceID(Engine::InstanceId id) override { _instanceId = id; }
    float CurrentDistance() const { return _currentDistance; }
    float CurrentSpeed() const { return _currentSpeed; }
    bool IsFall() const;
    bool IsStopped() const { return _isStopped; }
    bool IsRunning() const { return _managerUpdateFunc != nullptr; }
    UnitLocomotion* Locomotion() const { return unitLocomotion.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The unit also moves in every physics step, so that the physics sees it where it is at that moment.
    void FixedUpdate() override;

    std::shared_ptr<UnitSettings> unitSettings;
    Engine::Ref<UnitLocomotion> unitLocomotion;
    bool isPlayer = false;

private:
    using ManagerUpdate = void (UnitManager::*)();
    void Listen();

    Engine::InstanceId _instanceId = 0;
    float _currentDistance = 0.0f;
    float _currentSpeed = 0.0f;
    bool _isStopped = false;
    bool _initialized = false;
    ManagerUpdate _managerUpdateFunc = nullptr;
    Engine::Connection _fallConnection;
    Engine::Connection _gameStateConnection;
};

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
