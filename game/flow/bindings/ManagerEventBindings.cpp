/*
 * Carries the game's flow from one manager to the next. At start-up each BindEvents clears its old
 * bindings, finds its source manager and subscribes; from then on the managers' events drive
 * everything here. Game initialisation restores the saved state and then loads a level, a win or
 * fail is saved and reported before its screen is shown, and the interface buttons lead back to
 * the game manager. Opening the settings and leaving them form a pair: the first turns input off
 * and pauses, the second turns input on and goes back to the previous state.
 */
#include "game/flow/bindings/ManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/PublisherEventManager.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/input/InputManager.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/SettingsManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/flow/bindings/BindingsHelper.hpp"
#include "game/player/Level.hpp"

namespace OrvaneGame::Bindings {

using OrvaneCore::Helpers::ToDisplayText;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
namespace M = OrvaneCore::Managers;

ORVANE_REGISTER_ASSET(GameManagerEventBindings)
ORVANE_REGISTER_ASSET(LevelManagerEventBindings)
ORVANE_REGISTER_ASSET(UIManagerEventBindings)
ORVANE_REGISTER_ASSET(SettingsManagerEventBindings)
ORVANE_REGISTER_ASSET(ScoreManagerEventBindings)
ORVANE_REGISTER_ASSET(HapticManagerEventBindings)

// ---- game manager ----

void GameManagerEventBindings::BindEvents() {
    // The old bindings go even if the game manager turns out to be absent, in which case nothing
    // new is bound.
    ClearBindings();
    _gameManager = Singleton::Get<Managers::GameManager>();
    auto* gm = _gameManager.Get();
    if (!gm) return;
    Keep(gm->OnGameInitialized.Add([this] { GameInitialized(); }));
    Keep(gm->OnLevelWinStarted.Add([this] { LevelWinStarted(); }));
    Keep(gm->OnLevelWinEnded.Add([this] { LevelWinEnded(); }));
    Keep(gm->OnLevelFailStarted.Add([this] { LevelFailStarted(); }));
    Keep(gm->OnLevelFailEnded.Add([this] { LevelFailEnded(); }));
    Keep(gm->OnLevelComplete.Add([this] { LevelComplete(); }));
}

// Loading the level comes last, after the buttons, the score and its text have taken their saved
// values.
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
void GameManagerEventBindings::LevelWinEnded() { UIManager_ShowWinLevelUI(); }
void GameManagerEventBindings::LevelFailStarted() {
    GameManager_SaveFailLevelValues();
    PublisherManager_SendLevelFailEvent();
}
void GameManagerEventBindings::LevelFailEnded() { UIManager_ShowFailLevelUI(); }

void GameManagerEventBindings::SettingsManager_SetInitButtonValuesFromSave() {
    auto settings = Singleton::Get<M::SettingsManager>();
    if (!settings) return;
    auto audio = Singleton::Get<M::AudioManager>();
    auto haptic = Singleton::Get<M::HapticManager>();
    // The button states need both managers. If either is missing the buttons keep what they had,
    // but the window is still closed below.
    if (audio && haptic) settings->SetButtonStatusOnInitialize(audio.Get(), haptic.Get());
    settings->CloseWindow();
}

void GameManagerEventBindings::ScoreManager_SetInitScoreFromSave() {
    if (auto score = Singleton::Get<Managers::ScoreManager>()) score->SetScore(BindingsHelper::GetCoreSaveData().Score);
}

void GameManagerEventBindings::UIManager_SetInitScoreTextFromSave() {
    // The text is read from the save and not from the score manager, so it is right even when that
    // manager is absent.
    if (auto ui = Singleton::Get<M::UIManager>()) ui->SetGameScoreText(ToDisplayText(BindingsHelper::GetCoreSaveData().Score));
}

void GameManagerEventBindings::UIManager_SetHapticButtonColorFromSave() {
    if (auto ui = Singleton::Get<M::UIManager>()) ui->SwitchHapticColor();
}

void GameManagerEventBindings::LevelManager_SetLevelIndexForPlayFromSave() {
    auto lm = Singleton::Get<Managers::LevelManager>();
    if (!lm) return;
    // A level chosen on the level manager wins over the save: with PlaySpecificLevel on and
    // LevelToPlay at 3, level 3 is loaded even if the saved LevelIndex is 7. The load goes by
    // LevelIndex, while the level text uses the separate LevelNumber.
    lm->LoadLevel(lm->PlaySpecificLevel() ? lm->LevelToPlay() : BindingsHelper::GetCoreSaveData().LevelIndex);
}

void GameManagerEventBindings::PublisherManager_SendLevelWinEvent() {
    if (auto p = Singleton::Get<M::PublisherEventManager>()) p->LevelWinCase();
}
void GameManagerEventBindings::PublisherManager_SendLevelFailEvent() {
    if (auto p = Singleton::Get<M::PublisherEventManager>()) p->LevelFailCase();
}

void GameManagerEventBindings::GameManager_SaveWinLevelValues() {
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->ExecuteWinCaseSaveActions();
}
void GameManagerEventBindings::GameManager_SaveFailLevelValues() {
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->ExecuteFailCaseSaveActions();
}
void GameManagerEventBindings::UIManager_ShowWinLevelUI() {
    if (auto ui = Singleton::Get<M::UIManager>()) ui->ShowWinCase();
}
void GameManagerEventBindings::UIManager_ShowFailLevelUI() {
    if (auto ui = Singleton::Get<M::UIManager>()) ui->ShowFailCase();
}

// ---- level manager ----

void LevelManagerEventBindings::BindEvents() {
    // Calling this again starts from cleared bindings, whether or not the level manager is found.
    ClearBindings();
    auto lm = Singleton::Get<Managers::LevelManager>();
    if (!lm) return;
    Keep(lm->OnBeforeLevelLoad.Add([this] { BeforeLevelLoad(); }));
    Keep(lm->OnAfterLevelLoad.Add([this] { AfterLevelLoad(); }));
    Keep(lm->OnDestroyedLevel.Add([this] { DestroyedLevel(); }));
}

// Works from the old level outwards: its singleton entry goes first, then the texts and score are
// set from the save and the live score, and the level's subscriptions, tracked objects and tweens
// are cleared last.
void LevelManagerEventBindings::BeforeLevelLoad() {
    Singleton::Remove<InGame::Level>();
    // The hand-level experience is reset here once hand levels are part of the game.
    if (auto ui = Singleton::Get<M::UIManager>())
        ui->SetLevelText(ToDisplayText(BindingsHelper::GetCoreSaveData().LevelNumber + 1));
    {
        // Text needs the interface, the score manager and its GameScore value together; if one of
        // them is null the old text stays.
        auto ui = Singleton::Get<M::UIManager>();
        auto score = Singleton::Get<Managers::ScoreManager>();
        if (ui && score && score->GameScore()) ui->SetGameScoreText(ToDisplayText(score->GameScore()->Value()));
    }
    if (auto score = Singleton::Get<Managers::ScoreManager>()) {
        // The total goes back to the saved score, and the score of the level alone is reset
        // separately. What was earned but not saved is therefore gone from the total when the next
        // load begins.
        score->SetScore(BindingsHelper::GetCoreSaveData().Score);
        score->ResetLevelScore();
    }
    ReactiveSystem::ReactiveMessageHelper::DisposeLevelSubscriptions();
    OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
    Engine::Tweens::Get().KillAll(false);
}

void LevelManagerEventBindings::AfterLevelLoad() {
    // Called for the lookup alone, as the returned level is not used. BeforeLevelLoad removed the
    // old entry, so this is the first lookup here after the load.
    Singleton::Get<InGame::Level>();
    if (auto audio = Singleton::Get<M::AudioManager>()) audio->ResetPitch();
    if (auto ui = Singleton::Get<M::UIManager>()) ui->ShowInGameUI();
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->LevelLoadFadeOut();
    // First-touch handling is switched off once the level stands; the fade-out has already been
    // requested by then.
    if (auto input = Singleton::Get<M::InputManager>()) input->SetFirstTouchEnabled(false);
}

void LevelManagerEventBindings::DestroyedLevel() {
    if (auto* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Init);
}

// ---- interface ----

void UIManagerEventBindings::BindEvents() {
    ClearBindings();
    // The reference is kept as a member, but the handlers below look up their targets afresh when
    // a button is pressed.
    _uiManager = Singleton::Get<M::UIManager>();
    auto* ui = _uiManager.Get();
    if (!ui) return;
    Keep(ui->OnSettingOpen.Add([this] { SettingOpen(); }));
    Keep(ui->OnHapticButtonClicked.Add([this] { HapticButtonClicked(); }));
    Keep(ui->OnNextButtonClicked.Add([this] { NextButtonClicked(); }));
    Keep(ui->OnRestartButtonClicked.Add([this] { RestartButtonClicked(); }));
}

// Asks for the remote value on each call, with the matching default key handed along, so the
// answer is not cached here.
bool UIManagerEventBindings::EnableLevelCompletedOnClick() {
    return OrvaneCore::Analytics::PublisherExtension::GetRemoteBool(
        OrvaneCore::Analytics::RemoteKeys::EnableLevelCompletedOnNextButtonClicked,
        OrvaneCore::Analytics::DefaultValueKeys::EnableLevelCompletedOnNextButtonClicked);
}

// Input is turned off before the state changes, so listeners to the pause already find it
// disabled. SettingsManagerEventBindings::ExitButtonClicked undoes both steps.
void UIManagerEventBindings::SettingOpen() {
    if (auto input = Singleton::Get<M::InputManager>()) input->SetDisableInput(true);
    if (auto* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Paused);
}

// The settings manager handles the click first, and only then is its HapticDisabled flag copied to
// the haptic manager. In the other order the haptic manager would get the flag from before the
// click. Without a settings manager nothing is copied.
void UIManagerEventBindings::HapticButtonClicked() {
    auto settings = Singleton::Get<M::SettingsManager>();
    if (settings) settings->UIHapticButtonClicked();
    auto haptic = Singleton::Get<M::HapticManager>();
    if (haptic && settings) haptic->SetIsDisable(settings->HapticDisabled());
}

void UIManagerEventBindings::NextButtonClicked() {
    // With the remote flag on, the win report goes out here, before the game manager moves on to
    // the next level. It is the same LevelWinCase call that LevelWinStarted makes.
    if (EnableLevelCompletedOnClick())
        if (auto p = Singleton::Get<M::PublisherEventManager>()) p->LevelWinCase();
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->NextLevelButtonClicked();
}

void UIManagerEventBindings::RestartButtonClicked() {
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->RestartLevelClicked();
}

// ---- settings ----

void SettingsManagerEventBindings::BindEvents() {
    ClearBindings();
    // Unlike the other references kept in this file, this one is read by the handlers: the three
    // switches below take their flags from it.
    _settingsManager = Singleton::Get<M::SettingsManager>();
    auto* settings = _settingsManager.Get();
    if (!settings) return;
    Keep(settings->OnExitButtonClicked.Add([this] { ExitButtonClicked(); }));
    Keep(settings->OnHapticButtonClicked.Add([this] { HapticButtonClicked(); }));
    Keep(settings->OnMusicButtonClicked.Add([this] { MusicButtonClicked(); }));
    Keep(settings->OnSoundButtonClicked.Add([this] { SoundButtonClicked(); }));
}

// Leaves the settings by swapping the current and previous states. With Paused current and Init
// previous, Init becomes current, Paused becomes previous, and the change event carries Init.
void SettingsManagerEventBindings::ExitButtonClicked() {
    if (auto input = Singleton::Get<M::InputManager>()) input->SetDisableInput(false);
    auto* handler = GameStateHandler::Instance();
    // Equal states mean there is nothing to go back to, so no event is raised. Input has already
    // been turned on above in that case too.
    if (!handler || handler->PreviousState() == handler->CurrentState()) return;
    // The state to return to is copied first, because the next line overwrites the handler's
    // previous state.
    GameState back = handler->PreviousState();
    handler->SetPreviousState(handler->CurrentState());
    handler->SetCurrentState(back);
    // Raised by hand, since the states were set one by one; by now both are in place, so a
    // listener that asks the handler sees the finished swap.
    handler->OnGameStateChanged.Raise(back);
}

// Only copies the flag. UIManagerEventBindings::HapticButtonClicked, by contrast, first passes the
// click on to the settings manager.
void SettingsManagerEventBindings::HapticButtonClicked() {
    auto haptic = Singleton::Get<M::HapticManager>();
    if (haptic && _settingsManager) haptic->SetIsDisable(_settingsManager->HapticDisabled());
}

// Music and sound are two separate switches on the same audio manager; this one leaves the other
// alone.
void SettingsManagerEventBindings::MusicButtonClicked() {
    auto audio = Singleton::Get<M::AudioManager>();
    if (audio && _settingsManager) audio->SetDisableMusic(_settingsManager->MusicDisabled());
}

void SettingsManagerEventBindings::SoundButtonClicked() {
    auto audio = Singleton::Get<M::AudioManager>();
    if (audio && _settingsManager) audio->SetDisableAudio(_settingsManager->SoundDisabled());
}

// ---- score ----

void ScoreManagerEventBindings::BindEvents() {
    ClearBindings();
    auto score = Singleton::Get<Managers::ScoreManager>();
    if (!score) return;
    // Empty handlers that capture nothing, so they do not depend on this object.
    Keep(score->OnScoreIncreased.Add([] {}));
    Keep(score->OnScoreDecreased.Add([] {}));
}

}  // namespace OrvaneGame::Bindings
