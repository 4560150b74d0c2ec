// Binds the settings window's events at start-up: closing it gives input back and returns to the state
// before the pause; its switches set the haptic, music and sound managers.
#pragma once
#include "engine/core/Ref.hpp"
#include "framework/core/BaseEventBindings.hpp"

namespace OrvaneCore::Managers {
class SettingsManager;
}

namespace OrvaneGame::Bindings {

class SettingsManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;
    void ExitButtonClicked();
    void HapticButtonClicked();
    void MusicButtonClicked();
    void SoundButtonClicked();

private:
    Engine::Ref<OrvaneCore::Managers::SettingsManager> _settingsManager;
};

}  // namespace OrvaneGame::Bindings
