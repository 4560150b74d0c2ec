// The binding assets that wire the managers' events to each other at start-up: the game's main control flow
// between managers (start, level load, win, fail, next and restart, settings, the haptic switch). Each step
// looks its target manager up and is skipped when that manager is absent.
#pragma once
#include "engine/core/Ref.hpp"
#include "framework/core/BaseEventBindings.hpp"

namespace OrvaneCore::Managers {
class SettingsManager;
class UIManager;
}

namespace OrvaneGame::Managers {
class GameManager;
}

namespace OrvaneGame::Bindings {

class GameManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;

    void GameInitialized();
    void LevelWinStarted();
    void LevelWinEnded();
    void LevelFailStarted();
    void LevelFailEnded();
    void LevelComplete() {}

    static void SettingsManager_SetInitButtonValuesFromSave();
    static void ScoreManager_SetInitScoreFromSave();
    static void UIManager_SetInitScoreTextFromSave();
    static void UIManager_SetHapticButtonColorFromSave();
    static void LevelManager_SetLevelIndexForPlayFromSave();
    static void PublisherManager_SendLevelWinEvent();
    static void PublisherManager_SendLevelFailEvent();
    static void GameManager_SaveWinLevelValues();
    static void GameManager_SaveFailLevelValues();
    static void UIManager_ShowWinLevelUI();
    static void UIManager_ShowFailLevelUI();

private:
    Engine::Ref<Managers::GameManager> _gameManager;
};

class LevelManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;
    void BeforeLevelLoad();
    void AfterLevelLoad();
    void DestroyedLevel();
};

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

// Hooks kept for games that need them: their handlers do nothing.
class ScoreManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override;
};

class HapticManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override {}
};

}  // namespace OrvaneGame::Bindings
