// Binds the interface manager's button events at start-up: opening the settings pauses the game, the haptic
// button switches haptics, and the next and restart buttons hand over to the game manager.
#pragma once
#include "engine/core/Ref.hpp"
#include "framework/core/BaseEventBindings.hpp"

namespace OrvaneCore::Managers {
class UIManager;
}

namespace OrvaneGame::Bindings {

class UIManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;
    void SettingOpen();
    void HapticButtonClicked();
    void NextButtonClicked();
    void RestartButtonClicked();
    static bool EnableLevelCompletedOnClick();

private:
    Engine::Ref<OrvaneCore::Managers::UIManager> _uiManager;
};

}  // namespace OrvaneGame::Bindings
