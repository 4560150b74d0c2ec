#include "game/flow/LevelMono.hpp"

#include "engine/services/Log.hpp"
#include "game/flow/GameManager.hpp"

namespace OrvaneGame::Managers {

using OrvaneCore::Managers::Singleton;

namespace {
// A level is won or lost once: a second report would save the win twice (skipping a level) or report a
// fail after the win the player already saw.
bool AlreadyEnded(bool ended) {
    if (ended) Engine::Log::Warning("The level has already ended; a second win or fail is ignored.");
    return ended;
}
}  // namespace

void LevelMono::FireLevelWinStartedCase() {
    if (AlreadyEnded(_ended)) return;
    _ended = true;
    if (auto gm = Singleton::Get<GameManager>()) gm->OnLevelWinStarted.Raise();
    FireLevelWinEndedCase();
}

void LevelMono::FireLevelWinEndedCase() {
    if (auto gm = Singleton::Get<GameManager>()) gm->OnLevelWinEnded.Raise();
    SetLastLevelCompleteValues();
}

void LevelMono::FireLevelFailStartedCase() {
    if (AlreadyEnded(_ended)) return;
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
