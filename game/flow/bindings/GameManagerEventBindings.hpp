// Binds the game manager's events at start-up: restoring the saved state when the game starts, and the win
// and fail flows (publisher report, save, result panel with its sound). Each step looks its target manager
// up and is skipped when that manager is absent.
#pragma once
#include <memory>

#include "engine/core/Ref.hpp"
#include "framework/core/BaseEventBindings.hpp"

namespace Engine {
class FieldVisitor;
}
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::Managers {
class GameManager;
}

namespace OrvaneGame::Bindings {

class GameManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    static void Fields(Engine::FieldVisitor& v);   // levelWinSfx, levelFailSfx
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

    // Played as the result panel shows; optional.
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> levelWinSfx;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> levelFailSfx;

private:
    Engine::Ref<Managers::GameManager> _gameManager;
};

}  // namespace OrvaneGame::Bindings
