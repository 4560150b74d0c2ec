// Changes the two running money numbers: the game score (the player's money total, persistent) and the
// level score (what this level has paid so far).
#pragma once
#include <memory>

#include "engine/core/Events.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/save/CoreSaveData.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::Managers {

class ScoreManager : public OrvaneCore::Managers::ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Construct() override;
    void StartInitialization() override;
    void OnDisable() override;

    void SetScore(float valueToSet);
    void IncreaseScore(float valueToIncrease);
    void DecreaseScore(float valueToDecrease);
    void ResetLevelScore();

    const std::shared_ptr<OrvaneCore::EventSystemHandler::FloatVariable>& GameScore() const { return gameScore; }
    const std::shared_ptr<OrvaneCore::EventSystemHandler::FloatVariable>& LevelScore() const { return levelScore; }

    Engine::EventList<> OnScoreIncreased;
    Engine::EventList<> OnScoreDecreased;

    std::shared_ptr<OrvaneCore::EventSystemHandler::FloatVariable> gameScore;
    std::shared_ptr<OrvaneCore::EventSystemHandler::FloatVariable> levelScore;

private:
    OrvaneCore::SaveSystem::CoreSaveData* _coreSaveData = nullptr;  // owned by the game manager
};

}  // namespace OrvaneGame::Managers
