/*
 * Keeps two shared float variables moving together: an increase or decrease is applied to both,
 * and its event is raised last, so listeners read the new values. The game score starts from the
 * core record, and nothing here writes back to that record. Either variable may be unset; its
 * update is then skipped and the event still goes out.
 */
#include "game/flow/ScoreManager.hpp"

#include "engine/content/Registration.hpp"
#include "framework/helpers/coins/CoinSpawner.hpp"
#include "game/flow/GameManager.hpp"

namespace OrvaneGame::Managers {

ORVANE_REGISTER_COMPONENT(ScoreManager)

namespace {
// The framework's coin bursts pay into the score through this, so the framework never names game types.
const bool kCoinScoreInstalled = [] {
    // The manager is looked up at each payment, not captured, because this runs during static
    // initialisation. An amount paid while no score manager exists is dropped.
    OrvaneCore::Essential::CoinSpawner::SetScoreIncreaser([](int amount) {
        if (auto score = OrvaneCore::Managers::Singleton::Get<ScoreManager>()) score->IncreaseScore(static_cast<float>(amount));
    });
    return true;
}();
}  // namespace

void ScoreManager::Fields(Engine::FieldVisitor& v) {
    v.Field("gameScore", &ScoreManager::gameScore);
    v.Field("levelScore", &ScoreManager::levelScore);
}

void ScoreManager::Construct() { MakeSingleton<ScoreManager>(); }

void ScoreManager::StartInitialization() {
    auto gm = OrvaneCore::Managers::Singleton::Get<GameManager>();
    if (!gm) return;
    _coreSaveData = &gm->CoreSaveData();
    // Restores the game score only; the level score keeps its value until ResetLevelScore.
    SetScore(_coreSaveData->Score);
}

void ScoreManager::OnDisable() {
    OnScoreIncreased.RemoveAllListeners();
    OnScoreDecreased.RemoveAllListeners();
}

void ScoreManager::SetScore(float valueToSet) {
    if (gameScore) gameScore->SetValue(valueToSet);
}

void ScoreManager::ResetLevelScore() {
    if (levelScore) levelScore->SetValue(0.0f);
}

void ScoreManager::IncreaseScore(float valueToIncrease) {
    if (levelScore) levelScore->SetValue(levelScore->Value() + valueToIncrease);
    if (gameScore) gameScore->SetValue(gameScore->Value() + valueToIncrease);
    OnScoreIncreased.Raise();
}

void ScoreManager::DecreaseScore(float valueToDecrease) {
    if (levelScore) levelScore->SetValue(levelScore->Value() - valueToDecrease);
    if (gameScore) gameScore->SetValue(gameScore->Value() - valueToDecrease);
    // The floor applies to the level score alone. With a level score of 30 and a game score of
    // 100, a decrease of 50 leaves 0 and 50.
    if (levelScore && levelScore->Value() < 0.0f) levelScore->SetValue(0.0f);
    OnScoreDecreased.Raise();
}

}  // namespace OrvaneGame::Managers
