/*
 * Turns the interface manager's button events into calls on the other managers. BindEvents
 * subscribes once the interface manager is found; each handler then looks up its targets at the
 * click and skips the absent ones. Opening the settings starts a pause that the settings window's
 * exit handler ends.
 */
#include "game/flow/bindings/UIManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/PublisherEventManager.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/input/InputManager.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/SettingsManager.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/flow/GameManager.hpp"

namespace OrvaneGame::Bindings {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
namespace M = OrvaneCore::Managers;

ORVANE_REGISTER_ASSET(UIManagerEventBindings)

void UIManagerEventBindings::BindEvents() {
    ClearBindings();
    _uiManager = Singleton::Get<M::UIManager>();
    auto* ui = _uiManager.Get();
    if (!ui) return;
    Keep(ui->OnSettingOpen.Add([this] { SettingOpen(); }));
    Keep(ui->OnHapticButtonClicked.Add([this] { HapticButtonClicked(); }));
    Keep(ui->OnNextButtonClicked.Add([this] { NextButtonClicked(); }));
    Keep(ui->OnRestartButtonClicked.Add([this] { RestartButtonClicked(); }));
}

bool UIManagerEventBindings::EnableLevelCompletedOnClick() {
    // Read anew at each press of the next button, so a changed remote value takes effect without
    // binding again.
    return OrvaneCore::Analytics::PublisherExtension::GetRemoteBool(
        OrvaneCore::Analytics::RemoteKeys::EnableLevelCompletedOnNextButtonClicked,
        OrvaneCore::Analytics::DefaultValueKeys::EnableLevelCompletedOnNextButtonClicked);
}

void UIManagerEventBindings::SettingOpen() {
    // Input goes off before the state changes, so whoever reacts to the pause already finds it
    // disabled.
    if (auto input = Singleton::Get<M::InputManager>()) input->SetDisableInput(true);
    if (auto* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Paused);
}

void UIManagerEventBindings::HapticButtonClicked() {
    auto settings = Singleton::Get<M::SettingsManager>();
    // The click must reach the settings manager before HapticDisabled is read below, or the haptic
    // manager would be given the old flag.
    if (settings) settings->UIHapticButtonClicked();
    auto haptic = Singleton::Get<M::HapticManager>();
    if (haptic && settings) haptic->SetIsDisable(settings->HapticDisabled());
}

void UIManagerEventBindings::NextButtonClicked() {
    // The optional win report precedes NextLevelButtonClicked, so it is sent before the game
    // manager is asked to move on.
    if (EnableLevelCompletedOnClick())
        if (auto p = Singleton::Get<M::PublisherEventManager>()) p->LevelWinCase();
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->NextLevelButtonClicked();
}

void UIManagerEventBindings::RestartButtonClicked() {
    if (auto gm = Singleton::Get<Managers::GameManager>()) gm->RestartLevelClicked();
}

}  // namespace OrvaneGame::Bindings
