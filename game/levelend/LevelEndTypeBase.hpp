// The bonus section at the end of a level: built from a wall template and a road piece at the level's end,
// entered through its entrance detector (state Bonus, the bonus camera), run through wall by wall, and
// ended once, by the figure running into a standing column or reaching the finish. Every delay of the
// ending is a routine of this object, so loading another level (which destroys it) cancels them.
#pragma once
#include <vector>

#include "engine/content/TemplateRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Gradient.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine
namespace OrvaneCore::SaveSystem {
struct CoreSaveData;
}
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace OrvaneGame::LevelEnd {

class LevelEndFinish;
class LevelEndHighScore;
class LevelEndPlayerDetector;
class LevelEndRoad;
class LevelEndWallBase;

class LevelEndTypeBase : public Engine::Component, public OrvaneCore::Helpers::IOrvaneObject {
public:
    // levelEndWallBlueprint, roadBlueprint, bonusEnd, highScoreObject, finishGradient, levelEndPlayerDetector
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    Engine::InstanceId InstanceID() const override { return _instanceId; }
    void SetInstanceID(Engine::InstanceId id) override { _instanceId = id; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void SetRemoteVariables();
    virtual void GenerateBonus(const Engine::Vector3& startPosition);
    virtual void SetPositioner();
    virtual void CallOffer();
    virtual void BonusEnd();
    virtual void SetBonusEndObjects(bool /*isExtra*/) {}
    virtual int SetHighScoreObject(OrvaneCore::SaveSystem::CoreSaveData& /*coreSaveData*/) { return 0; }
    virtual void SetUpgradeValues() {}
    virtual bool BallPowerCheck() { return true; }
    virtual void CheckBonusIsEnough() {}
    virtual void ActivateHighScore() {}
    virtual void SetPlayerForBonus() {}
    virtual void SetDecreaseValue();
    virtual void InstantiateExtraWalls() {}
    virtual void FireOnWallInteraction(LevelEndWallBase& levelEndWallBase, bool isPlayerSuccess);
    virtual void FireOnBonusEndInteraction(LevelEndFinish& levelEndFinish);

    // The figure enters the section: once.
    void SetLevelEnd(Player::PlayerManager& player);

    const Engine::Gradient& FinishGradient() const { return finishGradient; }
    int MaxWallCountValue() const { return MaxWallCount; }
    int PlayerLevelNumberValue() const { return PlayerLevelNumber; }
    int DecreasePerWallAmountValue() const { return DecreasePerWallAmount; }
    // True while the run through the section has not ended; the first ending takes it.
    bool RunEnded() const { return _runEnded; }
    // True the first time only: a missing income upgrade is reported once per section, not per column.
    bool TakeMissingIncomeReport();
    // The section's length from its start to the far side of its last wall.
    float WallsLength() const;

    // What the section paid this run: columns broken and the money they paid (the podium's reward is not
    // counted). Columns report each break here.
    void CountBrokenColumn(float paid);
    int BrokenColumns() const { return _brokenColumns; }
    float BonusMoney() const { return _bonusMoney; }

    // Ends the run as won at once, the way a standing column ends it but without waiting: the walls are
    // done, the figure stops, the state is Finished and the level reports its win. False when the run has
    // ended already. Developer shortcuts use it, so a won level can never fail afterwards.
    bool WinNow();
    // The live section of the current level, if it has one.
    static LevelEndTypeBase* Current();
    // Wins the current level's run at once: through its section's WinNow when it has one (a run that has
    // ended already keeps its ending), else the same way without walls. False when no level is loaded.
    static bool WinCurrentRun();

    Engine::TemplateRef<LevelEndWallBase> levelEndWallBlueprint;
    Engine::TemplateRef<LevelEndRoad> roadBlueprint;
    Engine::Ref<LevelEndFinish> bonusEnd;
    Engine::Ref<LevelEndHighScore> highScoreObject;
    Engine::Gradient finishGradient;
    Engine::Ref<LevelEndPlayerDetector> levelEndPlayerDetector;

    float PlayerAdditionalSpeed = 0.0f;
    int MaxWallCount = 0;
    float DistanceBetweenObjects = 0.0f;
    float StartOffset = 0.0f;
    int MoneyParticleCount = 0;
    int BonusCount = 0;
    int PlayerLevelNumber = 0;
    int DecreasePerWallAmount = 0;
    bool HighScoreIsSet = false;
    float PlayerSpeed = 0.0f;
    float LevelEndStartDistance = 0.0f;
    Engine::Vector3 LevelEndStartPosition{0.0f};
    bool IsComputerChange = false;
    int SuccessBonusNumber = 0;
    int PassedWallCount = 0;
    Engine::Ref<LevelEndRoad> BonusEndRoadHolder;
    std::vector<Engine::Ref<LevelEndWallBase>> BonusWallList;
    Engine::EventList<> OnUpdate;

protected:
    // The figure stops, the state becomes Finished and the level reports its win.
    static void StopAndWin();

    int _brokenColumns = 0;
    float _bonusMoney = 0.0f;

    // Takes the section's one ending; false when the run has ended already (a second column in the same
    // step, a second collider of the figure, the finish entered again on the podium jump).
    bool TryEndRun();
    bool IsSectionWall(const LevelEndWallBase& wall) const;
    // How far into the section the figure got, kept as the best distance when it beats the saved one:
    // capped 5 short of the walls' end when the figure got past them. True when a new best was stored.
    bool StoreBestDistance(OrvaneCore::SaveSystem::CoreSaveData& save) const;
    // The current level's win is reported after `seconds`, unless this section is destroyed first.
    void BonusEndAfter(float seconds);

private:
    Engine::Routine BonusEndRoutine(float seconds);

    Engine::InstanceId _instanceId = 0;
    bool _runEnded = false;
    bool _missingIncomeReported = false;
    Engine::Connection _entrance;
};

}  // namespace OrvaneGame::LevelEnd
