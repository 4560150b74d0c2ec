/*
 * Joins the parts of the player: it passes gameplay calls on to the unit manager and the arm ring,
 * and turns game state changes into camera and arm behaviour. Awake connects the ring, Start
 * prepares the unit and the cameras, and from then on the state listener is connected while the
 * component is enabled. Update handles the lean of the arm holder and the speed gain of the bonus.
 * Most calls do nothing when the part they need is not set, so a partly equipped player still
 * works.
 */
#include "game/player/PlayerManager.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/Camera.hpp"  // the camera manager header needs the complete camera type
#include "engine/render/ParticleSystem.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/input/HorizontalSwerveInputController.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "framework/presentation/camera/StateDrivenCameraManager.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/PlayerArmManager.hpp"
#include "game/player/Level.hpp"
#include "game/player/UnitLocomotion.hpp"
#include "game/player/UnitManager.hpp"

namespace OrvaneGame::Player {

using Game::Scripts::InGame::ArmSystem::Arm;
using Game::Scripts::InGame::Utility::PlayerArmManager;
using InGame::UnitPhysicalSystem::UnitLocomotion;
using InGame::UnitPhysicalSystem::UnitManager;
using OrvaneCore::Helpers::OrvaneObjectHelper;
using OrvaneCore::InputSystemHandler::HorizontalSwerveInputController;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::OrvaneCameraState;
using OrvaneCore::Managers::Singleton;
using OrvaneCore::Managers::StateDrivenCameraManager;

ORVANE_REGISTER_COMPONENT(PlayerManager)

void PlayerManager::Fields(Engine::FieldVisitor& v) {
    v.Field("cameraFollower", &PlayerManager::cameraFollower);
    v.Field("unitManager", &PlayerManager::unitManager);
    v.Field("playerArmManager", &PlayerManager::playerArmManager);
    v.Field("buffParticle", &PlayerManager::buffParticle);
    v.Field("doorEnterSfxData", &PlayerManager::doorEnterSfxData);
    v.Field("armHolderGround", &PlayerManager::armHolderGround);
    v.Field("swerveInputController", &PlayerManager::swerveInputController);
}

// An empty result means there is no player, which callers can tell apart from a figure standing at
// the origin.
std::optional<Engine::Vector3> PlayerManager::LiveFigurePosition() {
    if (PlayerManager* p = Instance()) return p->FigurePosition();
    return std::nullopt;
}

// Tries the target of the first swerve controller, then the transform that the locomotion moves,
// and falls back on the manager's own position when neither is there.
Engine::Vector3 PlayerManager::FigurePosition() const {
    if (!swerveInputController.empty())
        if (HorizontalSwerveInputController* first = swerveInputController.front().Get())
            if (Engine::Transform* figure = first->TargetTransform()) return figure->Position();
    if (UnitManager* unit = unitManager.Get())
        if (UnitLocomotion* loco = unit->Locomotion())
            if (Engine::Transform* t = loco->MoveTransform()) return t->Position();
    return transform().Position();
}

void PlayerManager::Awake() {
    _instanceId = gameObject().GetInstanceID();
    // These connections are kept apart from the game state one and OnDisable leaves them alone, so
    // arms added while the player is disabled still count towards the stretch.
    if (PlayerArmManager* ring = playerArmManager.Get()) {
        _armRingConnections += ring->OnNewArm.Add([this](Arm& arm) { CheckNewArmLevel(arm); });
        _armRingConnections += ring->OnHandLevelChanged.Add([this] { PlayBuffParticle(); });
        // The starting arms are announced as they are made, so the holder's stretch fits them too.
        ring->Init();
    }
}

void PlayerManager::OnEnable() {
    _instance.Reset(this);
    _instanceId = gameObject().GetInstanceID();
    OrvaneObjectHelper::AddObj<PlayerManager>(*this);
    // On the first enable Start has not run yet and does the connecting itself; later enables
    // restore what OnDisable dropped.
    if (_started) Listen();
}

void PlayerManager::OnDisable() {
    OrvaneObjectHelper::RemoveObj<PlayerManager>(*this);
    _gameStateConnection.Disconnect();
}

// The registry may still hold a camera manager that was destroyed. Such an entry is removed and
// the lookup repeated once; null means there is none, and callers must check for it.
StateDrivenCameraManager* PlayerManager::CameraManager() {
    auto cam = Singleton::Get<StateDrivenCameraManager>();
    if (!cam && cam.IsDead()) {
        Singleton::Remove<StateDrivenCameraManager>();
        cam = Singleton::Get<StateDrivenCameraManager>();
    }
    return cam.Get();
}

// The cameras get their targets before the first switch, so the opening view already follows the
// figure. Listening comes last, so no state change is handled before the unit and the cameras are
// set up.
void PlayerManager::Start() {
    if (UnitManager* unit = unitManager.Get()) unit->Initialize();
    if (StateDrivenCameraManager* cam = CameraManager()) {
        for (OrvaneCameraState state :
             {OrvaneCameraState::Preparing, OrvaneCameraState::Game, OrvaneCameraState::Special2, OrvaneCameraState::Bonus}) {
            cam->ChangeCameraFollow(state, cameraFollower.Get());
            cam->ChangeCameraLookAt(state, cameraFollower.Get());
        }
        // The first camera cuts in; later switches blend.
        cam->ChangeEaseInOutTime(0.0f);
        cam->ChangeCameraState(OrvaneCameraState::Preparing);
        cam->ChangeEaseInOutTime(0.5f);
    }
    _started = true;
    Listen();
}

void PlayerManager::Listen() {
    // Dropping the old connection first keeps a repeated call from handling a state change twice.
    _gameStateConnection.Disconnect();
    if (auto* handler = GameStateHandler::Instance())
        _gameStateConnection = handler->OnGameStateChanged.Add([this](GameState s) { GameStateChanged(s); });
}

void PlayerManager::GameStateChanged(GameState state) {
    // Cleared on every change and set again only by Bonus, so a pause or the finish also stops the
    // speed gain in Update.
    _inBonusState = false;
    StateDrivenCameraManager* cam = CameraManager();
    // Does nothing when the camera is already in the wanted state, so returning from a pause to
    // the game does not start another blend.
    auto blendTo = [cam](OrvaneCameraState camState) {
        if (!cam || cam->CurrentState() == camState) return;
        cam->ChangeEaseInOutTime(0.5f);
        cam->ChangeCameraState(camState);
    };
    PlayerArmManager* ring = playerArmManager.Get();
    switch (state) {
        case GameState::InGame:
            blendTo(OrvaneCameraState::Game);
            if (ring) ring->SetDisableMovement(false);
            break;
        case GameState::Paused:
            if (ring) ring->SetDisableMovement(true);
            break;
        case GameState::Bonus:
            _inBonusState = true;
            if (ring) {
                // The hands are made ready before their movement is released.
                ring->ReadyHandsForBonus();
                ring->SetDisableMovement(false);
            }
            break;
        case GameState::Finished:
            if (ring) {
                ring->SetDisableMovement(true);
                ring->PlayPunchAnimation();
            }
            break;
        case GameState::SimulationInGame: blendTo(OrvaneCameraState::Special2); break;
        default: break;
    }
}

void PlayerManager::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (Engine::Transform* holder = armHolderGround.Get()) {
        // Leans towards the drag, and comes back to straight more slowly than it leans.
        const float delta = SteeringDelta();
        const float yaw = delta > 0.0f ? _targetRot : (delta < 0.0f ? -_targetRot : 0.0f);
        // With a step of 0.02 s the lean closes 0.04 of the remaining angle per frame and the
        // return 0.02. The cap keeps a long frame from turning past the target: a step of 0.6 s
        // would give 1.2.
        const float factor = delta != 0.0f ? std::min(2.0f * dt, 1.0f) : dt;
        holder->SetLocalRotation(Engine::Math::Lerp(holder->LocalRotation(), Engine::Math::Euler(0.0f, yaw, 0.0f), factor));
    }
    if (_inBonusState) {
        // Asks for 0.1 more speed per second, up to 10: from 6 it takes ten seconds to reach 7. A
        // speed already above 10 is brought down to 10.
        if (UnitManager* unit = unitManager.Get()) unit->OverrideSpeed(std::min(unit->CurrentSpeed() + dt / 10.0f, 10.0f), true);
    }
}

// Only the first controller decides the lean. Without one the result is 0, which Update treats as
// no drag and straightens the holder.
float PlayerManager::SteeringDelta() const {
    if (swerveInputController.empty()) return 0.0f;
    HorizontalSwerveInputController* first = swerveInputController.front().Get();
    return first ? first->TouchDelta() : 0.0f;
}

void PlayerManager::TakeImpact(bool goBack, bool hideWeapons) {
    // Just one combination knocks the figure back: goBack set and hideWeapons not. The unit gets
    // an empty callback because nothing here waits for the end of the hit.
    if (!goBack || hideWeapons) return;
    if (UnitManager* unit = unitManager.Get()) unit->Hit([] {});
}

void PlayerManager::Bump() {
    if (UnitManager* unit = unitManager.Get()) unit->Bump();
}

void PlayerManager::SpeedBoost(float power, float time) {
    if (UnitManager* unit = unitManager.Get()) unit->SpeedBoost(power, time);
}

void PlayerManager::OverrideSpeed(float speed, bool canOverride) {
    if (UnitManager* unit = unitManager.Get()) unit->OverrideSpeed(speed, canOverride);
}

// The switch to Special2 survives the state change after it, since the Finished branch of
// GameStateChanged leaves the camera alone; that branch stops the arms and plays the punch.
// onLanded is handed over to the unit manager, so its call depends on one being set.
void PlayerManager::LevelEndSuccess(Engine::Transform& podiumTarget, std::function<void()> onLanded) {
    if (StateDrivenCameraManager* cam = CameraManager()) cam->ChangeCameraState(OrvaneCameraState::Special2);
    if (auto* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Finished);
    if (UnitManager* unit = unitManager.Get()) unit->LevelEndSuccessAnim(podiumTarget, std::move(onLanded));
}

void PlayerManager::HitLevelEndColumn() {
    // The state changes before the unit reacts, as in LevelEndSuccess, but the camera stays where
    // it is.
    if (auto* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Finished);
    if (UnitManager* unit = unitManager.Get()) unit->HitLevelEndColumn();
}

// Stopping the unit alone would leave the sideways steering active, so every controller that is
// set is switched off too.
void PlayerManager::StopAllMovement() {
    if (UnitManager* unit = unitManager.Get()) unit->StopAllMovement();
    for (const auto& swerve : swerveInputController)
        if (HorizontalSwerveInputController* s = swerve.Get()) s->SetDisableInput(true);
}

// Besides switching the steering off, this lines the other steered objects up with the first one.
// Its sideways place and rotation are the reference, so without a first target nothing is moved.
void PlayerManager::DisableInput() {
    for (const auto& swerve : swerveInputController)
        if (HorizontalSwerveInputController* s = swerve.Get()) s->SetDisableInput(true);
    if (swerveInputController.empty()) return;
    HorizontalSwerveInputController* first = swerveInputController.front().Get();
    Engine::Transform* firstTarget = first ? first->TargetTransform() : nullptr;
    if (!firstTarget) return;
    const Engine::Transform* parent = transform().Parent();
    // The world position is brought into the space of the manager's parent, because x is later
    // written as a local coordinate. Under an unrotated, unscaled parent at x = 2, a figure at
    // world x = 3 gives 1.
    const float keptX = (parent ? parent->InverseTransformPoint(firstTarget->Position()) : firstTarget->Position()).x;
    const Engine::Quaternion keptRotation = firstTarget->Rotation();
    // Starts at 1, as entry 0 is the reference itself.
    for (size_t i = 1; i < swerveInputController.size(); ++i) {
        HorizontalSwerveInputController* s = swerveInputController[i].Get();
        Engine::Transform* target = s ? s->TargetTransform() : nullptr;
        if (!target) continue;
        // The camera's target is not lined up; it moves under the level instead, so it no longer
        // depends on its former parent. Without a level it stays where it is.
        if (target == cameraFollower.Get()) {
            if (InGame::Level* level = InGame::Level::Current()) target->SetParent(&level->transform(), true);
            continue;
        }
        Engine::Vector3 p = target->LocalPosition();
        // Only x is taken over, so each target keeps its own height and its place along the road.
        p.x = keptX;
        target->SetLocalPosition(p);
        target->SetRotation(keptRotation);
    }
}

// Runs when the ring reports a changed hand level. Particle and sound are independent, so either
// may be left unset.
void PlayerManager::PlayBuffParticle() {
    if (Engine::ParticleSystem* particle = buffParticle.Get()) particle->Play();
    if (doorEnterSfxData) doorEnterSfxData->PlaySfx();
}

void PlayerManager::Collect(float) {}

void PlayerManager::CloseText() {}

void PlayerManager::AddArm(int level, int count) {
    if (PlayerArmManager* ring = playerArmManager.Get()) ring->AddArm(level, count);
}

void PlayerManager::AddHand(int level, int count) {
    if (PlayerArmManager* ring = playerArmManager.Get()) ring->AddHand(level, count);
}

void PlayerManager::IncreaseRange(float increaseValue) {
    if (PlayerArmManager* ring = playerArmManager.Get()) ring->IncreaseRangeWithDoor(increaseValue);
}

void PlayerManager::IncreaseFireRate(float increaseValue) {
    if (PlayerArmManager* ring = playerArmManager.Get()) ring->IncreaseFireRateWithDoor(increaseValue);
}

// Called for each new arm, the starting ones included. Only a level above the highest so far
// counts, so adding a weaker arm later never shortens the holder.
void PlayerManager::CheckNewArmLevel(const Arm& arm) {
    const int armLevel = arm.Level();
    if (armLevel <= _currentMaxArmLevel) return;
    // The highest level is noted even outside the stretch range: after an arm of level 11, one of
    // level 10 no longer changes the scale.
    _currentMaxArmLevel = armLevel;
    // Levels 4 to 10 stretch the holder; outside that range the scale stays as it was.
    static constexpr float stretchByLevel[] = {1.1f, 1.125f, 1.15f, 1.175f, 1.2f, 1.225f, 1.25f};
    if (armLevel < 4 || armLevel > 10) return;
    if (Engine::Transform* holder = armHolderGround.Get()) {
        Engine::Vector3 s = holder->LocalScale();
        // The value replaces z instead of multiplying it, so successive upgrades do not add up.
        // Level 6 reads index 2 and gives 1.15, whatever the scale was before.
        s.z = stretchByLevel[armLevel - 4];
        holder->SetLocalScale(s);
    }
}

float PlayerManager::CurrentDistance() const {
    UnitManager* unit = unitManager.Get();
    return unit ? unit->CurrentDistance() : 0.0f;
}

float PlayerManager::CurrentSpeed() const {
    UnitManager* unit = unitManager.Get();
    return unit ? unit->CurrentSpeed() : 0.0f;
}

// A player without a unit manager counts as not falling. EmptyRoad asks this before it switches
// its collider off.
bool PlayerManager::IsFall() const {
    UnitManager* unit = unitManager.Get();
    return unit && unit->IsFall();
}

}  // namespace OrvaneGame::Player
