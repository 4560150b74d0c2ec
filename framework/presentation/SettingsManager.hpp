// The settings window: sound, music and vibration switches kept in the preference store, the version text,
// and two exit buttons.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Events.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/save/PlayerPreferenceData.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Managers {

class AudioManager;
class HapticManager;

class SettingsManager : public ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Construct() override;

    void SetVersion();
    // Reads the three switches from the preference store, shows them and hands them to the managers that exist.
    void SetButtonStatusOnInitialize(AudioManager* audioManager, HapticManager* hapticManager);
    void SoundButtonClicked();
    void MusicButtonClicked();
    void HapticButtonClicked();
    void UIHapticButtonClicked();
    void ExitButtonClicked();
    void SwitchSoundButton();
    void SwitchMusicButton();
    void SwitchHapticButton();
    void FireOnSoundButtonClicked();
    void FireOnMusicButtonClicked();
    void FireOnHapticButtonClicked();
    void FireOnExitButtonClicked() { OnExitButtonClicked.Raise(); }
    void OpenWindow();
    void CloseWindow();

    bool SoundDisabled() const { return _soundDisabled; }
    bool MusicDisabled() const { return _musicDisabled; }
    bool HapticDisabled() const { return _hapticDisabled; }

    Engine::EventList<> OnSoundButtonClicked;
    Engine::EventList<> OnMusicButtonClicked;
    Engine::EventList<> OnHapticButtonClicked;
    Engine::EventList<> OnExitButtonClicked;

    Engine::Ref<Engine::GameObject> panel;
    std::string openImg = "icon:switch_on";     // sprite shown on a switch that is on
    std::string closeImg = "icon:switch_off";   // and on one that is off
    Engine::Ref<Engine::UI::Button> soundButton, musicButton, hapticButton, exitButton, exitButton2, sendSaveButton;
    Engine::Ref<Engine::UI::Text> soundButtonText, musicButtonText, hapticButtonText, versionText;

private:
    void Show(const Engine::Ref<Engine::UI::Button>& button, const Engine::Ref<Engine::UI::Text>& label, bool disabled);

    bool _soundDisabled = false, _musicDisabled = false, _hapticDisabled = false;
    SaveSystem::PlayerPreferenceData _playerPreferenceData;
    const std::string _open = "OPEN";
    const std::string _closed = "CLOSED";
    Engine::ConnectionList _wiring;
};

}  // namespace OrvaneCore::Managers
