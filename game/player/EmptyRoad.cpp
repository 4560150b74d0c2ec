/*
 * Ties two detectors to the gap: one fails the level when the runner enters, the other switches
 * the gap's collider off. Both connections and the entry in the object helper last from OnEnable
 * to OnDisable. The failed flag is not cleared by either, so a gap that has failed its level once
 * stays spent even after being enabled again.
 */
#include "game/player/EmptyRoad.hpp"

#include "engine/content/Registration.hpp"
#include "engine/physics/Collider.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/player/Level.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace OrvaneGame::InGame {

using OrvaneCore::Helpers::OrvaneObjectHelper;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;

ORVANE_REGISTER_COMPONENT(EmptyRoad)

void EmptyRoad::Fields(Engine::FieldVisitor& v) {
    v.Field("playerDetector", &EmptyRoad::playerDetector);
    v.Field("levelEndPlayerDetector", &EmptyRoad::levelEndPlayerDetector);
    v.Field("myCollider", &EmptyRoad::myCollider);
}

void EmptyRoad::OnEnable() {
    // The id is taken first, so the object already carries it when it is registered.
    _instanceId = gameObject().GetInstanceID();
    OrvaneObjectHelper::AddObj<EmptyRoad>(*this);
    if (auto* d = playerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](Player::PlayerManager& p) { PlayerEnter(p); });
    if (auto* far = levelEndPlayerDetector.Get()) {
        far->Initialize();
        _farAway = far->OnFarAwayInteraction.Add([this] { PlayerFarAway(); });
    }
}

void EmptyRoad::OnDisable() {
    OrvaneObjectHelper::RemoveObj<EmptyRoad>(*this);
    // The callbacks capture this component, so they must not outlast its enabled time.
    _playerEnter.Disconnect();
    _farAway.Disconnect();
}

void EmptyRoad::PlayerEnter(Player::PlayerManager&) {
    if (_failed) return;
    auto* handler = GameStateHandler::Instance();
    if (!handler) return;
    // Only a runner on the move can run off the road: one standing (not started, paused) cannot, and one
    // whose level is already won or lost has nothing left to lose.
    const GameState state = handler->CurrentState();
    if (state != GameState::InGame && state != GameState::Bonus && state != GameState::SimulationInGame) return;
    if (Level* level = Level::Current(); level && level->HasEnded()) return;
    // Set before the state change, so a second entry caused by whoever reacts to that change
    // returns at the top.
    _failed = true;
    handler->ChangeGameState(GameState::Finished);
    if (Level* level = Level::Current()) level->FireLevelFailStartedCase();
}

void EmptyRoad::PlayerFarAway() {
    Player::PlayerManager* player = Player::PlayerManager::Instance();
    // While the runner is falling the collider stays on, so the gap is not taken away under a fall
    // in progress.
    if (player && player->IsFall()) return;
    if (Engine::Collider* c = myCollider.Get()) c->SetEnabled(false);
}

}  // namespace OrvaneGame::InGame
