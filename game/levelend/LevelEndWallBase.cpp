/*
 * Carries a wall from set-up to its result. Initialize ties it to its section and leaves the
 * detector off; ActivateWall later switches the detector on and joins the section's frame event.
 * While active, each frame first drops broken pieces and then applies gravity to the rest. The
 * detector's events open the pieces' collision or send them back to the pool, and the outcome
 * leaves through onPlayerHit, which the section listens to.
 */
#include "game/levelend/LevelEndWallBase.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/levelend/LevelEndBreakableBase.hpp"
#include "game/levelend/LevelEndEffects.hpp"
#include "game/levelend/LevelEndTypeBase.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"

namespace OrvaneGame::LevelEnd {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;

namespace {
// A missing state handler counts as not being in the bonus run.
bool InBonus() {
    const GameStateHandler* handler = GameStateHandler::Instance();
    return handler && handler->CurrentState() == GameState::Bonus;
}
}  // namespace

void LevelEndWallBase::Fields(Engine::FieldVisitor& v) {
    v.Field("myCollider", &LevelEndWallBase::myCollider);
    v.Field("successParticleList", &LevelEndWallBase::successParticleList);
    v.Field("highScoreParticleList", &LevelEndWallBase::highScoreParticleList);
    v.Field("hasAdditionalGravity", &LevelEndWallBase::hasAdditionalGravity);
    v.Field("additionalGravityForce", &LevelEndWallBase::additionalGravityForce);
}

// The section, number, order and wall count are stored before the virtual steps run, so overrides
// of those steps can rely on them. Clearing the lists only forgets earlier pieces; it does not
// return them to the pool.
void LevelEndWallBase::Initialize(LevelEndTypeBase& levelEndManager, const Engine::Vector3& position, int wallNumber,
                                  const Engine::Color& color, int reward, int wallOrder, bool isBonus, bool /*isFirst*/) {
    _reward = reward;
    _removedCubeList.clear();
    _bonusCubeList.clear();
    BonusType.Reset(&levelEndManager);
    WallNumber = wallNumber;
    WallOrder = wallOrder;
    IsBonusWall = isBonus;
    MaxWallNumber = levelEndManager.MaxWallCountValue();
    SetRemoteVariables();
    SetPosition(position);
    SubscribePlayerDetector();
    SetPlaceHolderObject(color);
    // A wall initialized again while active must move its frame subscription to the section given
    // now; an inactive one waits for ActivateWall.
    _update.Disconnect();
    if (IsWallActive) ListenToUpdates();
    if (Engine::Collider* c = myCollider.Get()) c->SetEnabled(false);
}

// This also removes the section's own listener, so a wall that is disabled and enabled again
// reports nothing until someone subscribes anew.
void LevelEndWallBase::OnDisable() {
    onPlayerHit.RemoveAllListeners();
    _farAway.Disconnect();
    _before.Disconnect();
}

// The detector is looked up on the wall's own object. Without one the wall gets neither the
// approach event nor the far-away clean-up.
void LevelEndWallBase::SubscribePlayerDetector() {
    PlayerDetector.Reset(gameObject().GetComponent<LevelEndPlayerDetector>());
    LevelEndPlayerDetector* d = PlayerDetector.Get();
    if (!d) return;
    d->SetEnabled(false);   // until the section is entered
    _farAway.Disconnect();
    _before.Disconnect();
    _farAway = d->OnFarAwayInteraction.Add([this] { JobDone(); });
    _before = d->OnBeforeInteraction.Add([this] { FireOnPlayerDetect(); });
}

void LevelEndWallBase::SetPosition(const Engine::Vector3& position) { transform().SetPosition(position); }

void LevelEndWallBase::RemoveQueuedCubes() {
    // Matching is by object, so a piece queued twice does no harm: the second pass finds nothing
    // to erase.
    for (const auto& removed : _removedCubeList)
        std::erase_if(_bonusCubeList, [&](const Engine::Ref<LevelEndBreakableBase>& c) { return c.Get() == removed.Get(); });
    _removedCubeList.clear();
}

// Only queues the piece. Erasing at once would break a loop over _bonusCubeList that is running
// when a piece reports itself, such as the one in JobDone.
void LevelEndWallBase::RemoveCubeOnList(LevelEndBreakableBase& cube) { _removedCubeList.emplace_back(&cube); }

void LevelEndWallBase::SuccessfulMigration() {
    PlayWithChildren(successParticleList);
    onPlayerHit.Raise(*this, true);
}

void LevelEndWallBase::FailedMigration() { onPlayerHit.Raise(*this, false); }

void LevelEndWallBase::AddAdditionalGravity() {
    if (!hasAdditionalGravity) return;
    for (const auto& c : _bonusCubeList)
        if (LevelEndBreakableBase* cube = c.Get()) cube->AdditionalGravity(additionalGravityForce);
}

void LevelEndWallBase::ActivateWall() {
    // Without this check a second call would subscribe to the frame event again.
    if (IsWallActive) return;
    if (LevelEndPlayerDetector* d = PlayerDetector.Get()) d->SetEnabled(true);
    IsWallActive = true;
    ListenToUpdates();
}

// Only an active wall has work in the section's frame, so the walls of a road not yet in its bonus run
// cost the frame nothing.
void LevelEndWallBase::ListenToUpdates() {
    if (LevelEndTypeBase* section = BonusType.Get()) _update = section->OnUpdate.Add([this] { FireOnUpdate(); });
}

void LevelEndWallBase::PlayHighScoreParticle() { PlayWithChildren(highScoreParticleList); }

// Can run more than once for a wall, from the far-away event and again from the section's ending,
// since the list is left as it is.
void LevelEndWallBase::JobDone() {
    for (const auto& c : _bonusCubeList)
        if (LevelEndBreakableBase* cube = c.Get()) cube->ReturnToThePool();
}

void LevelEndWallBase::FireOnUpdate() {
    if (!IsWallActive) return;
    // Done before the gravity step, so pieces broken since the last frame get no further push.
    if (!_removedCubeList.empty()) RemoveQueuedCubes();
    AddAdditionalGravity();
}

void LevelEndWallBase::FireOnPlayerDetect() {
    const LevelEndTypeBase* section = BonusType.Get();
    // An equal level is enough: a player at level 10 opens a wall numbered 10, while at level 9
    // its pieces are left as they are.
    if (!InBonus() || !section || section->PlayerLevelNumberValue() < WallNumber) return;
    for (const auto& c : _bonusCubeList)
        if (LevelEndBreakableBase* cube = c.Get()) cube->OpenCubeCollision();
}

void LevelEndWallBase::FireOnPlayerEnter(Player::PlayerManager&) {
    if (!InBonus()) return;
    // Switched off before the result is raised, so that another collider of the figure does not
    // report the same wall again.
    if (Engine::Collider* c = myCollider.Get()) c->SetEnabled(false);
    if (CheckSuccessMigration()) SuccessfulMigration();
    else FailedMigration();
}

}  // namespace OrvaneGame::LevelEnd
