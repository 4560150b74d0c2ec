/*
 * Applies what the player does in the settings window to the rest of the game. BindEvents keeps a
 * reference to the settings manager, and the three switch handlers read their flags from it and
 * pass them to the haptic or audio manager. The exit handler turns input on again and swaps the
 * game state back.
 */
#include "game/flow/bindings/SettingsManagerEventBindings.hpp"

#include "engine/content/Registration.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/input/InputManager.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/SettingsManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"

namespace OrvaneGame::Bindings {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::GameStateHandler;
using OrvaneCore::Managers::Singleton;
namespace M = OrvaneCore::Managers;

ORVANE_REGISTER_ASSET(SettingsManagerEventBindings)

void SettingsManagerEventBindings::BindEvents() {
    ClearBindings();
    _settingsManager = Singleton::Get<M::SettingsManager>();
    auto* settings = _settingsManager.Get();
    if (!settings) return;
    Keep(settings->OnExitButtonClicked.Add([this] { ExitButtonClicked(); }));
    Keep(settings->OnHapticButtonClicked.Add([this] { HapticButtonClicked(); }));
    Keep(settings->OnMusicButtonClicked.Add([this] { MusicButtonClicked(); }));
    Keep(settings->OnSoundButtonClicked.Add([this] { SoundButtonClicked(); }));
}

void SettingsManagerEventBindings::ExitButtonClicked() {
    if (auto input = Singleton::Get<M::InputManager>()) input->SetDisableInput(false);
    auto* handler = GameStateHandler::Instance();
    // Input is on again even when this returns early; only the state change and its event are
    // skipped.
    if (!handler || handler->PreviousState() == handler->CurrentState()) return;
    GameState back = handler->PreviousState();
    // The old previous state is held in back, because this call overwrites it. From Init before
    // Paused, the result is Init current and Paused previous.
    handler->SetPreviousState(handler->CurrentState());
    handler->SetCurrentState(back);
    handler->OnGameStateChanged.Raise(back);
}

void SettingsManagerEventBindings::HapticButtonClicked() {
    auto haptic = Singleton::Get<M::HapticManager>();
    // The flag is read at the click, so the haptic manager gets the current setting. A lost
    // reference or an absent manager leaves haptics unchanged.
    if (haptic && _settingsManager) haptic->SetIsDisable(_settingsManager->HapticDisabled());
}

void SettingsManagerEventBindings::MusicButtonClicked() {
    auto audio = Singleton::Get<M::AudioManager>();
    if (audio && _settingsManager) audio->SetDisableMusic(_settingsManager->MusicDisabled());
}

void SettingsManagerEventBindings::SoundButtonClicked() {
    auto audio = Singleton::Get<M::AudioManager>();
    if (audio && _settingsManager) audio->SetDisableAudio(_settingsManager->SoundDisabled());
}

}  // namespace OrvaneGame::Bindings
