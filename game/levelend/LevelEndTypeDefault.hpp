// The bonus section the game builds: walls laid out along the road from the current wall table (chosen by
// how many sections the player has completed), coloured along the gradient, with a road piece under each,
// the finish with its podium beyond the last wall, and the best-distance sign.
#pragma once
#include <memory>
#include <vector>

#include "game/levelend/LevelEndTypeBase.hpp"

namespace OrvaneGame::LevelEnd {

class BonusWallValues;

class LevelEndTypeDefault final : public LevelEndTypeBase {
public:
    // The base's fields, then bonusWallValuesList
    static void Fields(Engine::FieldVisitor& v);
    // The section needs a wall table: an empty list, or an empty entry, is a content error.
    void OnValidate(Engine::LoadContext& ctx);

    void GenerateBonus(const Engine::Vector3& startPosition) override;
    void SetRemoteVariables() override;
    void SetUpgradeValues() override {}
    void SetBonusEndObjects(bool isExtra) override;
    int SetHighScoreObject(OrvaneCore::SaveSystem::CoreSaveData& coreSaveData) override;
    void ActivateHighScore() override;
    void SetPlayerForBonus() override {}
    void FireOnWallInteraction(LevelEndWallBase& levelEndWallBase, bool isPlayerSuccess) override;
    void FireOnBonusEndInteraction(LevelEndFinish& levelEndFinish) override;

    // The table the walls are built from: the one of this completion count, the last one beyond the list.
    const BonusWallValues* CurrentWallTable(int levelEndCompleteCount) const;
    // The finish's distance from the section start.
    float FinishDistance() const;

    std::vector<std::shared_ptr<BonusWallValues>> bonusWallValuesList;

private:
    std::vector<Engine::Connection> _wallHits;
    Engine::Connection _finishEnter;
    int _alternativeBonusPodiumReward = 0;
    float _podiumAdditionalDistance = 4.0f;
    int _reward = 0;
};

}  // namespace OrvaneGame::LevelEnd
