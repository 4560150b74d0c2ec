/*
 * Routes the game manager's six events to short handlers, which call static steps that each act on
 * one target manager. At initialisation data flows out of the core record into the score, the
 * score text and the level manager; when a level ends, control goes back to the game manager to
 * save. LevelMono raises started, ended and complete in that order within one call, so the save
 * steps belong to the started handlers and the result panel and sound to the ended ones.
 */
#include "game/flow/bindings/GameManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "framework/analytics/PublisherEventManager.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/SettingsManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/flow/bindings/BindingsHelper.hpp"

namespace OrvaneGame::Bindings {

using OrvaneCore::Helpers::ToDisplayText;
using OrvaneCore::Managers::Singleton;
namespace M = OrvaneCore::Managers;

ORVANE_REGISTER_ASSET(GameManagerEventBindings)

void GameManagerEventBindings::Fields(Engine::FieldVisitor& v) {
    v.Field("levelWinSfx", &GameManagerEventBindings::levelWinSfx);
    v.Field("levelFailSfx", &GameManagerEventBindings::levelFailSfx);
}

void GameManagerEventBindings::BindEvents() {
    ClearBindings();
    _gameManager = Singleton::Get<Managers::GameManager>();
    auto* gm = _gameManager.Get();
    // Without a game manager nothing is bound, so it has to be registered before this runs.
    if (!gm) return;
    Keep(gm->OnGameInitialized.Add([this] { GameInitialized(); }));
    Keep(gm->OnLevelWinStarted.Add([this] { LevelWinStarted(); }));
    Keep(gm->OnLevelWinEnded.Add([this] { LevelWinEnded(); }));
    Keep(gm->OnLevelFailStarted.Add([this] { LevelFailStarted(); }));
    Keep(gm->OnLevelFailEnded.Add([this] { LevelFailEnded(); }));
    Keep(gm->OnLevelComplete.Add([this] { LevelComplete(); }));
}

// The level load comes last, so the settings, score and texts are already restored when the load
// raises its own events.
void GameManagerEventBindings::GameInitialized() {
    SettingsManager_SetInitButtonValuesFromSave();
    ScoreManager_SetInitScoreFromSave();
    UIManager_SetInitScoreTextFromSave();
    UIManager_SetHapticButtonColorFromSave();
    LevelManager_SetLevelIndexForPlayFromSave();
}

// The publisher report goes out before the save advances the level number; a fail saves first.
void GameManagerEventBindings::LevelWinStarted() {
    PublisherManager_SendLevelWinEvent();
    GameManager_SaveWinLevelValues();
}
void GameManagerEventBindings::LevelWinEnded() {
    UIManager_ShowWinLevelUI();
    if (levelWinSfx) levelWinSfx->PlaySfx();
}
void GameManagerEventBindings::LevelFailStarted() {
    GameManager_SaveFailLevelValues();
    PublisherManager_SendLevelFailEvent();
}
void GameManagerEventBindings::LevelFailEnded() {
    UIManager_ShowFailLevelUI();
    if (levelFailSfx) levelFailSfx->PlaySfx();
}

void GameManagerEventBindings::SettingsManager_SetInitButtonValuesFromSave() {
    auto settings = Singleton::Get<M::SettingsManager>();
    if (!settings) return;
    auto audio = Singleton::Get<M::AudioManager>();
    auto haptic = Singleton::Get<M::HapticManager>();
    // The buttons need both managers: with either one missing their state is not set, but the
    // window is still closed.
    if (audio && haptic) settings->SetButtonStatusOnInitialize(audio.Get(), haptic.Get());
    settings->CloseWindow();
}

void GameManagerEventBindings::ScoreManager_SetInitScoreFromSave() {
    // GetCoreSaveData throws when there is no game manager. These steps are public and static, so
    // a caller outside the game manager's events must make sure one exists.
    if (auto score = Singleton::Get<Managers::ScoreManager>()) score->SetScore(BindingsHelper::GetCoreSaveData().Score);
}

void GameManagerEventBindings::UIManager_SetInitScoreTextFromSave() {
    // The text is taken from the record and not from the score variable, so it does not depend on
    // a score manager being present.
    if (auto ui = Singleton::Get<M::UIManager>()) ui->SetGameScoreText(ToDisplayText(BindingsHelper::GetCoreSaveData().Score));
}

void GameManagerEventBindings::UIManager_SetHapticButtonColorFromSave() {
    if (auto ui = Singleton::Get<M::UIManager>()) ui->SwitchHapticColor();
}

void GameManagerEventBindings::LevelManager_SetLevelIndexForPlayFromSave() {
    auto lm = Singleton::Get<Managers::LevelManager>();
    if (!lm) return;
    // A specific level set on the level manager takes the place of the saved index. With the
    // ordered list in use, LoadLevel clamps what it is given: a saved index of 12 in a list of 10
    // loads entry 9.
    lm->LoadLevel(lm->PlaySpecificLevel() ? lm->LevelToPlay() : BindingsHelper::GetCoreSaveData().LevelIndex);
}

void GameManagerEventBindings::PublisherManager_SendLevelWinEvent() {
    if (auto p = Singleton::Get<M::PublisherEventManager>()) p->LevelWinCase();
}
void GameManagerEventBindings::PublisherManager_SendLevelFailEvent() {
    if (auto p = Singleton::Get<M::PublisherEventManager>()) p->LevelFailCase();
}

void GameManagerEventBindings::GameManager_SaveWinLevelValues() {
    // A static step has no instance, so it looks the game manager up again and cannot use
    // _gameManager.
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->ExecuteWinCaseSaveActions();
}
void GameManagerEventBindings::GameManager_SaveFailLevelValues() {
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->ExecuteFailCaseSaveActions();
}
void GameManagerEventBindings::UIManager_ShowWinLevelUI() {
    if (auto ui = Singleton::Get<M::UIManager>()) ui->ShowWinCase();
}
// Without a UI manager only the panel is skipped; the caller goes on to play the fail sound.
void GameManagerEventBindings::UIManager_ShowFailLevelUI() {
    if (auto ui = Singleton::Get<M::UIManager>()) ui->ShowFailCase();
}

}  // namespace OrvaneGame::Bindings
