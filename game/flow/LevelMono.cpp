#include "game/flow/LevelMono.hpp"

#include "game/flow/GameManager.hpp"

namespace OrvaneGame::Managers {

using OrvaneCore::Managers::Singleton;

void LevelMono::FireLevelWinStartedCase() {
    _ended = true;
    if (auto gm = Singleton::Get<GameManager>()) gm->OnLevelWinStarted.Raise();
    FireLevelWinEndedCase();
}

void LevelMono::FireLevelWinEndedCase() {
    if (auto gm = Singleton::Get<GameManager>()) gm->OnLevelWinEnded.Raise();
    SetLastLevelCompleteValues();
}

void LevelMono::FireLevelFailStartedCase() {
    _ended = true;
    if (auto gm = Singleton::Get<GameManager>()) gm->OnLevelFailStarted.Raise();
    FireLevelFailEndedCase();
}

void LevelMono::FireLevelFailEndedCase() {
    if (auto gm = Singleton::Get<GameManager>()) gm->OnLevelFailEnded.Raise();
    SetLastLevelCompleteValues();
}

void LevelMono::SetLastLevelCompleteValues() {
    if (auto gm = Singleton::Get<GameManager>()) gm->OnLevelComplete.Raise();
}

}  // namespace OrvaneGame::Managers
