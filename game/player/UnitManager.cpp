/*
 * Turns game states into movement: a running state selects an update function, which both Update
 * and FixedUpdate call to advance the locomotion and store its distance and speed. Initialize has
 * to run before the unit listens to anything; after that, enabling and disabling connect and
 * disconnect it. Once stopped, it ignores state changes until OpenMovement. The remaining calls
 * are passed on to the locomotion and do nothing without one.
 */
#include "game/player/UnitManager.hpp"

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/UnitLocomotion.hpp"
#include "game/player/UnitSettings.hpp"

namespace OrvaneGame::InGame::UnitPhysicalSystem {

using OrvaneCore::Helpers::OrvaneObjectHelper;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;

ORVANE_REGISTER_COMPONENT(UnitManager)

void UnitManager::Fields(Engine::FieldVisitor& v) {
    v.Field("unitSettings", &UnitManager::unitSettings);
    v.Field("unitLocomotion", &UnitManager::unitLocomotion);
    v.Field("isPlayer", &UnitManager::isPlayer);
}

void UnitManager::OnEnable() {
    _instanceId = gameObject().GetInstanceID();
    OrvaneObjectHelper::AddObj<UnitManager>(*this);
    // Before Initialize there is no constructed locomotion to drive, so Initialize does the first
    // listening itself.
    if (_initialized) Listen();
}

void UnitManager::OnDisable() {
    OrvaneObjectHelper::RemoveObj<UnitManager>(*this);
    // The handlers capture this, so they are disconnected while the unit is disabled.
    _fallConnection.Disconnect();
    _gameStateConnection.Disconnect();
}

void UnitManager::Initialize() {
    UnitLocomotion* loco = unitLocomotion.Get();
    if (!loco) {
        Engine::Log::Error("UnitManager has no unit locomotion");
    } else {
        loco->Construct(unitSettings, this);
    }
    // Set even without a locomotion, so a later enable still listens to the game state.
    _initialized = true;
    // A unit that is disabled now is connected by its next OnEnable.
    if (IsActiveAndEnabled()) Listen();
}

void UnitManager::Listen() {
    // Old connections go first, so calling Listen twice does not make one event fire twice.
    _fallConnection.Disconnect();
    if (UnitLocomotion* loco = unitLocomotion.Get(); loco && isPlayer)
        _fallConnection = loco->OnFalling.Add([this] { FireOnFall(); });
    _gameStateConnection.Disconnect();
    if (auto* handler = GameStateHandler::Instance())
        _gameStateConnection = handler->OnGameStateChanged.Add([this](GameState s) { FireOnGameStateChanged(s); });
}

void UnitManager::FireOnGameStateChanged(GameState state) {
    if (_isStopped) return;
    // Read before the function is cleared. A change from InGame to Bonus therefore counts as still
    // running, and the clock is not restarted in mid-run.
    const bool wasRunning = IsRunning();
    _managerUpdateFunc = nullptr;
    switch (state) {
        case GameState::InGame:
        case GameState::Bonus:
        case GameState::SimulationInGame: _managerUpdateFunc = &UnitManager::InGameUpdate; break;
        // Latches the stop: a later InGame state does not set the unit running again.
        case GameState::Finished: _isStopped = true; break;
        default: break;
    }
    // It runs from the moment the state says so, whatever the frame rate.
    if (IsRunning() && !wasRunning)
        if (UnitLocomotion* loco = unitLocomotion.Get()) loco->BeginMoving();
}

void UnitManager::Update() {
    if (_managerUpdateFunc) (this->*_managerUpdateFunc)();
}

void UnitManager::FixedUpdate() {
    // The same function as in Update does not double the distance, because MoveForward covers only
    // the time since its last call, whichever of the two made it.
    if (_managerUpdateFunc) (this->*_managerUpdateFunc)();
}

void UnitManager::InGameUpdate() {
    UnitLocomotion* loco = unitLocomotion.Get();
    if (!loco) return;
    auto [distance, speed] = loco->MoveForward();
    _currentDistance = distance;
    _currentSpeed = speed;
}

void UnitManager::StopAllMovement() {
    _managerUpdateFunc = nullptr;
    _isStopped = true;
}

void UnitManager::OpenMovement() {
    // Cleared first, or FireOnGameStateChanged would return at once. The current state is then
    // applied by hand, since no change event announces it; if it is Finished, the unit is stopped
    // again.
    _isStopped = false;
    if (auto* handler = GameStateHandler::Instance()) FireOnGameStateChanged(handler->CurrentState());
}

void UnitManager::FireOnFall() {
    // Goes through the live player, because the steering belongs to it and not to the unit.
    if (auto* player = Player::PlayerManager::Instance()) player->DisableInput();
}

bool UnitManager::IsFall() const {
    UnitLocomotion* loco = unitLocomotion.Get();
    return loco && loco->IsFall();
}

void UnitManager::Hit(std::function<void()> backToPositiveSpeed) {
    if (auto* loco = unitLocomotion.Get()) loco->HitSomething(std::move(backToPositiveSpeed));
}
void UnitManager::Bump() {
    if (auto* loco = unitLocomotion.Get()) loco->Bump();
}
void UnitManager::SpeedBoost(float power, float time) {
    if (auto* loco = unitLocomotion.Get()) loco->SpeedBoost(power, time);
}
void UnitManager::OverrideSpeed(float speed, bool canOverride) {
    if (auto* loco = unitLocomotion.Get()) loco->OverrideSpeed(speed, canOverride);
}
void UnitManager::LevelEndSuccessAnim(Engine::Transform& podiumTarget, std::function<void()> onLanded) {
    // Without a locomotion the callback is dropped, so onLanded does not run.
    if (auto* loco = unitLocomotion.Get()) loco->LevelEndSuccessAnim(podiumTarget, std::move(onLanded));
}
void UnitManager::HitLevelEndColumn() {
    if (auto* loco = unitLocomotion.Get()) loco->HitLevelEndColumn();
}

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
