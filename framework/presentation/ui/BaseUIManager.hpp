// The in-game overlay's manager: wires the buttons to its own events, shows and hides the panels, and keeps
// the score texts in step with the score variables.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Events.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/presentation/Fader.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Managers {

class SettingsManager;

class BaseUIManager : public ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Construct() override;
    // Every manager exists by now: the vibration icon starts following the settings window's switch.
    void EndInitialization() override;
    void OnDisable() override;

    virtual void ShowInGameUI();
    virtual void SetGameScoreText(const std::string& score);
    virtual void SetLevelScoreText(const std::string& score);
    void HideInGameUI();
    void ShowWinCase();
    void ShowFailCase();
    void OpenSettings();
    void NextLevelButtonAction() { OnNextButtonClicked.Raise(); }
    void RestartButtonAction() { OnRestartButtonClicked.Raise(); }
    void SwitchHaptic();
    void SwitchHapticColor();
    void SetTutorialStatus(bool status);
    void SetLevelText(const std::string& text);
    void FireOnSettingOpen() { OnSettingOpen.Raise(); }
    void GameScoreOnValueChanged();
    void LevelScoreOnValueChanged();

    Fader* GetFader() const { return fader.Get(); }
    SettingsManager* GetSettingsManager() const;

    Engine::EventList<> OnNextButtonClicked;
    Engine::EventList<> OnRestartButtonClicked;
    Engine::EventList<> OnWinCase;
    Engine::EventList<> OnFailCase;
    Engine::EventList<> OnSettingOpen;
    Engine::EventList<> OnHapticButtonClicked;

    std::string prefixLevelText;
    Engine::Ref<Engine::UI::Text> levelNumberText;
    Engine::Ref<Engine::UI::Text> gameScoreText;
    Engine::Ref<Engine::UI::Text> levelScoreText;
    Engine::Ref<Engine::GameObject> InGameUI;
    Engine::Ref<Engine::GameObject> winPanel;
    Engine::Ref<Engine::GameObject> gameOverPanel;
    Engine::Ref<Engine::GameObject> tutorialObj;
    Engine::Ref<SettingsManager> settingsManager;
    Engine::Ref<Fader> fader;
    Engine::Ref<Engine::UI::Button> nextLevelButton;
    Engine::Ref<Engine::UI::Button> restartButton;
    Engine::Ref<Engine::UI::Button> settingsButton;
    Engine::Ref<Engine::UI::Button> hapticButton;
    std::shared_ptr<EventSystemHandler::FloatVariable> gameScore;
    std::shared_ptr<EventSystemHandler::FloatVariable> levelScore;

private:
    Engine::ConnectionList _wiring;   // button clicks, score variables and the settings window's vibration switch
};

}  // namespace OrvaneCore::Managers
