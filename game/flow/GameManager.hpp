// Owns the five save records, carries the game-wide start, win and fail events, applies a won or failed
// level to the core record, and drives the next-level and restart transitions.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/Events.hpp"
#include "engine/core/Routine.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/save/CoreSaveData.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/RemoteSaveData.hpp"
#include "framework/save/StoreSaveData.hpp"
#include "framework/save/UpgradeSaveData.hpp"
#include "framework/save/ZoneSaveData.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::Managers {

class GameManager : public OrvaneCore::Managers::ManagerBase {
public:
    using CoreSave = OrvaneCore::SaveSystem::CoreSaveData;
    using UpgradeSave = OrvaneCore::SaveSystem::UpgradeSaveData;
    using StoreSave = OrvaneCore::SaveSystem::StoreSaveData;
    using ZoneSave = OrvaneCore::SaveSystem::ZoneSaveData;
    using RemoteSave = OrvaneCore::SaveSystem::RemoteSaveData;

    static void Fields(Engine::FieldVisitor& v);

    void Construct() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    void LoadAllData();
    void SaveAllData();
    void LoadCoreSaveData();
    void LoadUpgradeSaveData();
    void LoadStoreSaveData();
    void LoadZoneSaveData();
    void LoadRemoteSaveData();
    // Each returns false (and logs) when the file could not be written; the previous file is then intact.
    bool SaveCore();
    bool SaveUpgrade();
    bool SaveStore();
    bool SaveZone();
    bool SaveRemote();

    void ExecuteWinCaseSaveActions();
    void ExecuteFailCaseSaveActions();
    void CalculateLevelIndexForSave();
    void CalculateScoreForSave();
    void CalculateLevelNumberForSave();

    // Fade out, then load the level the core record names. A press while a transition is pending is ignored.
    void NextLevelButtonClicked();
    void RestartLevelClicked();
    void LevelLoadFadeOut();
    bool TransitionPending() const { return _transitionPending; }
    void FireInitializeGame() { OnGameInitialized.Raise(); }

    CoreSave& CoreSaveData() { return _core; }
    void SetCoreSaveData(const CoreSave& d) { _core = d; }
    UpgradeSave& UpgradeSaveData() { return _upgrade; }
    void SetUpgradeSaveData(const UpgradeSave& d) { _upgrade = d; }
    StoreSave& StoreSaveData() { return _store; }
    void SetStoreSaveData(const StoreSave& d) { _store = d; }
    ZoneSave& ZoneSaveData() { return _zone; }
    void SetZoneSaveData(const ZoneSave& d) { _zone = d; }
    RemoteSave& RemoteSaveData() { return _remote; }
    void SetRemoteSaveData(const RemoteSave& d) { _remote = d; }

    Engine::EventList<> OnGameInitialized;
    Engine::EventList<> OnLevelWinStarted;
    Engine::EventList<> OnLevelWinEnded;
    Engine::EventList<> OnLevelFailStarted;
    Engine::EventList<> OnLevelFailEnded;
    Engine::EventList<> OnLevelComplete;

    std::shared_ptr<OrvaneCore::EventSystemHandler::FloatVariable> gameScore;

private:
    void CopyScoreAndSaveAll();
    void BeginLevelTransition();
    Engine::Routine WaitForFadeAndLoadLevel();
    Engine::Routine AfterLevelLoadFadeOut();

    CoreSave _core;
    UpgradeSave _upgrade;
    StoreSave _store;
    ZoneSave _zone;
    RemoteSave _remote;
    std::optional<OrvaneCore::SaveSystem::LocalDiskSaveManager> _coreSaveManager, _upgradeSaveManager, _storeSaveManager,
        _zoneSaveManager, _remoteSaveManager;
    bool _transitionPending = false;
};

}  // namespace OrvaneGame::Managers
