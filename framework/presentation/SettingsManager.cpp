/*
 * Keeps three "disabled" flags in step with the preference store, the buttons and the listeners.
 * SetButtonStatusOnInitialize loads the flags and pushes them into the managers it is given. After
 * that a click runs in two halves: a Switch method flips the flag and redraws the button, then a
 * FireOn method stores the flag and raises the event. A click does not call the audio or haptic
 * manager itself, so applying the change is left to the event's listeners.
 */
#include "framework/presentation/SettingsManager.hpp"

#include "engine/core/Application.hpp"
#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(SettingsManager)

void SettingsManager::Fields(Engine::FieldVisitor& v) {
    v.Field("panel", &SettingsManager::panel);
    v.Field("openImg", &SettingsManager::openImg);
    v.Field("closeImg", &SettingsManager::closeImg);
    v.Field("soundButton", &SettingsManager::soundButton);
    v.Field("musicButton", &SettingsManager::musicButton);
    v.Field("hapticButton", &SettingsManager::hapticButton);
    v.Field("exitButton", &SettingsManager::exitButton);
    v.Field("exitButton2", &SettingsManager::exitButton2);
    v.Field("soundButtonText", &SettingsManager::soundButtonText);
    v.Field("musicButtonText", &SettingsManager::musicButtonText);
    v.Field("hapticButtonText", &SettingsManager::hapticButtonText);
    v.Field("versionText", &SettingsManager::versionText);
    v.Field("sendSaveButton", &SettingsManager::sendSaveButton);
}

void SettingsManager::Construct() {
    MakeSingleton<SettingsManager>();
    SetVersion();
    // Takes a pointer to a member function, so one helper can connect every button; an unset
    // button is skipped, since a settings panel need not have them all.
    auto wire = [this](const Engine::Ref<Engine::UI::Button>& button, void (SettingsManager::*action)()) {
        // The handler captures this, so the connection is kept in _wiring, which belongs to the
        // same object.
        if (auto* b = button.Get()) _wiring.Add(b->onClick.Add([this, action] { (this->*action)(); }));
    };
    wire(soundButton, &SettingsManager::SoundButtonClicked);
    wire(musicButton, &SettingsManager::MusicButtonClicked);
    wire(hapticButton, &SettingsManager::HapticButtonClicked);
    wire(exitButton, &SettingsManager::ExitButtonClicked);
    // Both exit buttons share one action, so either raises the same event and closes the panel.
    wire(exitButton2, &SettingsManager::ExitButtonClicked);
}

void SettingsManager::SetVersion() {
    if (auto* label = versionText.Get()) label->text = "Version: DUV" + Engine::Application::Version();
}

// Sprite and label are updated independently: a button without an image still gets its text, and
// an unset label does not stop the sprite from changing.
void SettingsManager::Show(const Engine::Ref<Engine::UI::Button>& button, const Engine::Ref<Engine::UI::Text>& label, bool disabled) {
    if (auto* b = button.Get())
        if (auto* img = b->gameObject().GetComponent<Engine::UI::Image>()) img->sprite = disabled ? closeImg : openImg;
    if (auto* l = label.Get()) l->text = disabled ? _closed : _open;
}

// Either manager may be null; the flags and buttons are still set from the store, so the window
// shows the right state without them.
void SettingsManager::SetButtonStatusOnInitialize(AudioManager* audioManager, HapticManager* hapticManager) {
    bool haptic = _playerPreferenceData.HapticDisabled();
    Show(hapticButton, hapticButtonText, haptic);
    if (hapticManager) hapticManager->SetIsDisable(haptic);
    _hapticDisabled = haptic;

    bool sound = _playerPreferenceData.SoundDisabled();
    Show(soundButton, soundButtonText, sound);
    // Takes effect at once: passing false makes the audio manager try to resume its loop, and the
    // music call below does the same for the soundtrack.
    if (audioManager) audioManager->SetDisableAudio(sound);
    _soundDisabled = sound;

    bool music = _playerPreferenceData.MusicDisabled();
    Show(musicButton, musicButtonText, music);
    if (audioManager) audioManager->SetDisableMusic(music);
    _musicDisabled = music;
}

void SettingsManager::SoundButtonClicked() {
    // The flip must come first, because the FireOn half stores and announces whatever the flag
    // holds by then.
    SwitchSoundButton();
    FireOnSoundButtonClicked();
}
void SettingsManager::MusicButtonClicked() {
    SwitchMusicButton();
    FireOnMusicButtonClicked();
}
void SettingsManager::HapticButtonClicked() {
    SwitchHapticButton();
    FireOnHapticButtonClicked();
}
void SettingsManager::UIHapticButtonClicked() { HapticButtonClicked(); }

void SettingsManager::ExitButtonClicked() {
    // Raised before the panel is hidden, so listeners run while the window is still open.
    OnExitButtonClicked.Raise();
    CloseWindow();
}

// Changes only the flag and the button; nothing is stored until the matching FireOn method runs.
void SettingsManager::SwitchSoundButton() {
    _soundDisabled = !_soundDisabled;
    Show(soundButton, soundButtonText, _soundDisabled);
}
void SettingsManager::SwitchMusicButton() {
    _musicDisabled = !_musicDisabled;
    Show(musicButton, musicButtonText, _musicDisabled);
}
void SettingsManager::SwitchHapticButton() {
    _hapticDisabled = !_hapticDisabled;
    Show(hapticButton, hapticButtonText, _hapticDisabled);
}

void SettingsManager::FireOnSoundButtonClicked() {
    // Stored before the event is raised, so a listener that reads the preference sees the new
    // value. The music and haptic versions keep the same order.
    _playerPreferenceData.SetSoundDisabled(_soundDisabled);
    OnSoundButtonClicked.Raise();
}
void SettingsManager::FireOnMusicButtonClicked() {
    _playerPreferenceData.SetMusicDisabled(_musicDisabled);
    OnMusicButtonClicked.Raise();
}
void SettingsManager::FireOnHapticButtonClicked() {
    _playerPreferenceData.SetHapticDisabled(_hapticDisabled);
    OnHapticButtonClicked.Raise();
}

void SettingsManager::OpenWindow() {
    if (auto* p = panel.Get()) p->SetActive(true);
}
void SettingsManager::CloseWindow() {
    if (auto* p = panel.Get()) p->SetActive(false);
}

}  // namespace OrvaneCore::Managers
