/*
 * Runs a bonus section from its entrance to the win. GenerateBonus resets the section and hooks
 * the entrance detector; the player's entry calls SetLevelEnd, which switches camera and game
 * state and activates the walls. The run then ends through the finish, with a podium landing, or
 * through WinNow, with an immediate win. Both go through TryEndRun, so whichever comes first shuts
 * out the other. Enabled sections are kept in a shared object list, where Current finds the active
 * one.
 */
#include "game/levelend/LevelEndTypeBase.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/GradientField.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/helpers/debug/DebugTool.hpp"
#include "framework/presentation/camera/DrivenCameraHelper.hpp"
#include "framework/presentation/camera/StateDrivenCameraManager.hpp"
#include "framework/save/CoreSaveData.hpp"
#include "game/levelend/LevelEndFinish.hpp"
#include "game/levelend/LevelEndHighScore.hpp"
#include "game/levelend/LevelEndPodium.hpp"
#include "game/levelend/LevelEndRoad.hpp"
#include "game/levelend/LevelEndWallBase.hpp"
#include "game/player/Level.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"

namespace OrvaneGame::LevelEnd {

using OrvaneCore::Helpers::OrvaneObjectHelper;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::OrvaneCameraState;
using OrvaneCore::Managers::Singleton;
using OrvaneCore::Managers::StateDrivenCameraManager;

namespace {
StateDrivenCameraManager* CameraManager() {
    auto cam = Singleton::Get<StateDrivenCameraManager>();
    // An empty result can mean that the registered manager has been destroyed. Its stale entry is
    // removed so that the second lookup can find a live one.
    if (!cam && cam.IsDead()) {
        Singleton::Remove<StateDrivenCameraManager>();
        cam = Singleton::Get<StateDrivenCameraManager>();
    }
    return cam.Get();
}
}  // namespace

void LevelEndTypeBase::Fields(Engine::FieldVisitor& v) {
    v.Field("levelEndWallBlueprint", &LevelEndTypeBase::levelEndWallBlueprint);
    v.Field("roadBlueprint", &LevelEndTypeBase::roadBlueprint);
    v.Field("bonusEnd", &LevelEndTypeBase::bonusEnd);
    v.Field("highScoreObject", &LevelEndTypeBase::highScoreObject);
    v.Field("finishGradient", &LevelEndTypeBase::finishGradient);
    v.Field("levelEndPlayerDetector", &LevelEndTypeBase::levelEndPlayerDetector);
}

void LevelEndTypeBase::OnValidate(Engine::LoadContext& ctx) {
    // Each template is checked on its own, so one load reports both when both are missing.
    for (auto [name, empty] : {std::pair{"levelEndWallBlueprint", levelEndWallBlueprint.IsEmpty()},
                               std::pair{"roadBlueprint", roadBlueprint.IsEmpty()}}) {
        if (!empty) continue;
        auto scope = ctx.Enter(name);
        ctx.Error("no template is set: the section is built from it");
    }
}

void LevelEndTypeBase::OnEnable() {
    _instanceId = gameObject().GetInstanceID();
    // Paired with the removal in OnDisable; Current finds sections through this list.
    OrvaneObjectHelper::AddObj<LevelEndTypeBase>(*this);
}

void LevelEndTypeBase::OnDisable() {
    OrvaneObjectHelper::RemoveObj<LevelEndTypeBase>(*this);
    _entrance.Disconnect();
}

void LevelEndTypeBase::Update() { OnUpdate.Raise(); }

void LevelEndTypeBase::SetRemoteVariables() { StartOffset = DistanceBetweenObjects; }

void LevelEndTypeBase::GenerateBonus(const Engine::Vector3& startPosition) {
    // Comes first because StartOffset, which WallsLength uses, is set here from the wall spacing.
    SetRemoteVariables();
    BonusWallList.clear();
    BonusCount = 0;
    LevelEndStartDistance = startPosition.z;
    LevelEndStartPosition = startPosition;
    SetPositioner();
    // Generating again must not leave two entrance handlers, or one entry would start the bonus
    // twice.
    _entrance.Disconnect();
    if (LevelEndPlayerDetector* d = levelEndPlayerDetector.Get())
        _entrance = d->TriggerEnter.Add([this](Player::PlayerManager& p) { SetLevelEnd(p); });
}

void LevelEndTypeBase::SetPositioner() { transform().SetPosition(LevelEndStartPosition); }

void LevelEndTypeBase::CallOffer() { DebugTool::Debug("CallOffer"); }

float LevelEndTypeBase::WallsLength() const {
    // The lead-in before the walls counts too: with an offset and a spacing of 10 and 20 walls,
    // the length is 10 + 200 = 210.
    return StartOffset + DistanceBetweenObjects * static_cast<float>(BonusWallList.size());
}

bool LevelEndTypeBase::TakeMissingIncomeReport() {
    // True for the first caller alone, so the missing income is reported once per section.
    if (_missingIncomeReported) return false;
    _missingIncomeReported = true;
    return true;
}

void LevelEndTypeBase::SetLevelEnd(Player::PlayerManager&) {
    // Cut on the first entry, so crossing the trigger again does not restart the bonus.
    _entrance.Disconnect();
    if (StateDrivenCameraManager* cam = CameraManager()) {
        cam->ChangeCameraState(OrvaneCameraState::Bonus);
        OrvaneCore::Managers::DrivenCameraHelper::ChangeEaseInOutTime(cam->StateDriven(), 0.5f);
    }
    if (GameStateHandler* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Bonus);
    SetPlayerForBonus();
    for (const auto& w : BonusWallList)
        if (LevelEndWallBase* wall = w.Get()) wall->ActivateWall();
    IsComputerChange = true;
    ActivateHighScore();
    CheckBonusIsEnough();
    SetDecreaseValue();
}

void LevelEndTypeBase::SetDecreaseValue() {
    int below = 0;
    for (const auto& w : BonusWallList)
        if (const LevelEndWallBase* wall = w.Get(); wall && wall->WallNumberVariable() < PlayerLevelNumber) ++below;
    // Spreads the player's number over the walls it can beat: a number of 40 with 8 lower walls
    // loses 5 per wall. With no lower wall the amount is 1, which also avoids dividing by zero.
    DecreasePerWallAmount = below > 0 ? PlayerLevelNumber / below : 1;
}

bool LevelEndTypeBase::IsSectionWall(const LevelEndWallBase& wall) const {
    // Compares identity, not numbers: two walls may carry the same number.
    return std::any_of(BonusWallList.begin(), BonusWallList.end(),
                       [&](const Engine::Ref<LevelEndWallBase>& w) { return w.Get() == &wall; });
}

void LevelEndTypeBase::FireOnWallInteraction(LevelEndWallBase& wall, bool /*isPlayerSuccess*/) {
    // Walls outside this section are ignored; a section wall counts whether or not the player
    // succeeded.
    if (IsSectionWall(wall)) ++PassedWallCount;
}

void LevelEndTypeBase::FireOnBonusEndInteraction(LevelEndFinish& finish) {
    // The run may already have been won through WinNow; a late arrival at the finish then changes
    // nothing.
    if (!TryEndRun()) return;
    for (const auto& w : BonusWallList)
        if (LevelEndWallBase* wall = w.Get()) wall->JobDone();
    Player::PlayerManager* player = Player::PlayerManager::Instance();
    if (!player) return;
    if (LevelEndPodium* podium = finish.ActivePodium())
        player->LevelEndSuccess(podium->PodiumInteractionTransform(),
                                [p = Engine::Ref<LevelEndPodium>(podium)] {
                                    if (LevelEndPodium* landed = p.Get()) landed->PlayPodiumAnimation();
                                });
}

bool LevelEndTypeBase::TryEndRun() {
    if (_runEnded) return false;
    _runEnded = true;
    return true;
}

bool LevelEndTypeBase::StoreBestDistance(OrvaneCore::SaveSystem::CoreSaveData& save) const {
    const Player::PlayerManager* player = Player::PlayerManager::Instance();
    if (!player) return false;
    // The distance is measured from the section's start, not from the start of the level.
    const float a = std::fabs(player->CurrentDistance() - LevelEndStartDistance);
    if (!(a > save.HighDistance)) return false;
    const float length = WallsLength();
    // A run beyond the walls is stored as five units short of their length: with a length of 210,
    // 230 is saved as 205, while 200 is saved as it is.
    save.HighDistance = a > length ? length - 5.0f : a;
    return true;
}

void LevelEndTypeBase::CountBrokenColumn(float paid) {
    ++_brokenColumns;
    _bonusMoney += paid;
}

bool LevelEndTypeBase::WinNow() {
    if (!TryEndRun()) return false;
    for (const auto& w : BonusWallList)
        if (LevelEndWallBase* wall = w.Get()) wall->JobDone();
    StopAndWin();
    return true;
}

bool LevelEndTypeBase::WinCurrentRun() {
    if (LevelEndTypeBase* section = Current()) {
        // The result is dropped on purpose: a section whose run has already ended still counts as
        // handled, so the level is not won again by the fallback below.
        section->WinNow();
        return true;
    }
    // With neither a section nor a level there is nothing to win, and the caller gets false.
    if (!InGame::Level::Current()) return false;
    StopAndWin();
    return true;
}

void LevelEndTypeBase::StopAndWin() {
    // Movement stops before the state change and the level's win event, so whatever reacts to them
    // finds the player already told to stop.
    if (Player::PlayerManager* player = Player::PlayerManager::Instance()) player->StopAllMovement();
    if (auto* handler = OrvaneCore::Managers::GameStateHandler::Instance())
        handler->ChangeGameState(OrvaneCore::Managers::GameState::Finished);
    if (InGame::Level* level = InGame::Level::Current()) level->FireLevelWinStartedCase();
}

LevelEndTypeBase* LevelEndTypeBase::Current() {
    std::vector<LevelEndTypeBase*> sections;
    OrvaneObjectHelper::TryToGetObjList<LevelEndTypeBase>(sections);
    for (LevelEndTypeBase* s : sections)
        if (s && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

void LevelEndTypeBase::BonusEnd() {
    if (InGame::Level* level = InGame::Level::Current()) level->FireLevelWinStartedCase();
    if (Player::PlayerManager* player = Player::PlayerManager::Instance()) player->StopAllMovement();
}

void LevelEndTypeBase::BonusEndAfter(float seconds) { StartRoutine(BonusEndRoutine(seconds)); }

Engine::Routine LevelEndTypeBase::BonusEndRoutine(float seconds) {
    // Suspends this routine without holding up the frame; BonusEnd runs once the wait is over.
    co_await Engine::WaitForSeconds{seconds};
    BonusEnd();
}

}  // namespace OrvaneGame::LevelEnd
