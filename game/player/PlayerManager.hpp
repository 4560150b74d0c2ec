// The root of the player's figure: what level content talks to when the player touches it (zones,
// obstacles, doors, the level end), and the owner of the runner's unit, steering and camera binding.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/core/GameState.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace Engine {
class FieldVisitor;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneCore::InputSystemHandler {
class HorizontalSwerveInputController;
}
namespace OrvaneCore::Managers {
class StateDrivenCameraManager;
}
namespace OrvaneGame::InGame::UnitPhysicalSystem {
class UnitManager;
}
namespace Game::Scripts::InGame::ArmSystem {
class Arm;
}
namespace Game::Scripts::InGame::Utility {
class PlayerArmManager;
}

namespace OrvaneGame::Player {

class PlayerManager final : public Engine::Component, public OrvaneCore::Helpers::IOrvaneObject {
public:
    static void Fields(Engine::FieldVisitor& v);

    // The live player: the one most recently enabled, none once it is destroyed.
    static PlayerManager* Instance() { return _instance.Get(); }
    // Where the live player's figure stands in the world, if there is a live player.
    static std::optional<Engine::Vector3> LiveFigurePosition();

    // The figure's world position: the target of the first steering when there is one, else the moving root.
    Engine::Vector3 FigurePosition() const;

    // Only a knock-back that keeps the weapons (goBack and not hideWeapons) does anything.
    void TakeImpact(bool goBack, bool hideWeapons);
    void Bump();
    void SpeedBoost(float power, float time);
    void OverrideSpeed(float speed, bool canOverride);
    // Ends the level on the podium: game state Finished and the jump onto `podiumTarget`, after which
    // `onLanded` runs (the podium's animation).
    void LevelEndSuccess(Engine::Transform& podiumTarget, std::function<void()> onLanded);
    void HitLevelEndColumn();
    // The unit stops for good and the steering is switched off.
    void StopAllMovement();
    // Switches the steering off and lines every steered part up with the first one, where it stays; the
    // camera follower is left behind in the level, so the camera stops following.
    void DisableInput();
    void PlayBuffParticle();
    void Collect(float collectValue);
    void CloseText();
    // The doors' way to the arm ring: more arms, new hands, longer reach, faster turns.
    void AddArm(int level, int count);
    void AddHand(int level, int count);
    void IncreaseRange(float increaseValue);
    void IncreaseFireRate(float increaseValue);
    // Widens the arm holder as higher arm levels are reached (every arm the ring makes).
    void CheckNewArmLevel(const Game::Scripts::InGame::ArmSystem::Arm& arm);
    void GameStateChanged(OrvaneCore::Managers::GameState state);

    float CurrentDistance() const;
    float CurrentSpeed() const;
    bool IsFall() const;
    bool InBonusState() const { return _inBonusState; }
    int CurrentMaxArmLevel() const { return _currentMaxArmLevel; }
    InGame::UnitPhysicalSystem::UnitManager* Unit() const { return unitManager.Get(); }

    Engine::InstanceId InstanceID() const override { return _instanceId; }
    void SetInstanceID(Engine::InstanceId id) override { _instanceId = id; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    Engine::Ref<Engine::Transform> cameraFollower;
    Engine::Ref<InGame::UnitPhysicalSystem::UnitManager> unitManager;
    Engine::Ref<Game::Scripts::InGame::Utility::PlayerArmManager> playerArmManager;   // optional
    Engine::Ref<Engine::ParticleSystem> buffParticle;                      // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> doorEnterSfxData;   // optional
    Engine::Ref<Engine::Transform> armHolderGround;
    // The first one is the figure's own steering: its finger travel leans the arm holder.
    std::vector<Engine::Ref<OrvaneCore::InputSystemHandler::HorizontalSwerveInputController>> swerveInputController;

private:
    void Listen();
    float SteeringDelta() const;
    // The registry's camera manager, looked up again once a destroyed one was replaced; none without one.
    static OrvaneCore::Managers::StateDrivenCameraManager* CameraManager();

    static inline Engine::Ref<PlayerManager> _instance;
    Engine::InstanceId _instanceId = 0;
    bool _inBonusState = false;
    float _targetRot = 4.5f;
    int _currentMaxArmLevel = 0;
    bool _started = false;
    Engine::Connection _gameStateConnection;
    Engine::ConnectionList _armRingConnections;
};

}  // namespace OrvaneGame::Player
