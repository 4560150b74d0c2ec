/*
 * Keeps the player's progress in five saved records and moves the game from level to level.
 * Construct loads the records before anything saves them; the win and fail actions then update the
 * core record, and the level transition reads its LevelIndex once the fade is over. The win
 * actions therefore have to run before the next level is requested. Other managers are looked up
 * at each use and may be absent, in which case the step that needs them is skipped or falls back.
 */
#include "game/flow/GameManager.hpp"

#include "engine/content/Registration.hpp"
#include "framework/analytics/PublisherEventManager.hpp"
#include "framework/core/ManagerConstructor.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "game/upgrades/UpgradeStatic.hpp"

namespace OrvaneGame::Managers {

using OrvaneCore::Managers::Singleton;
using OrvaneCore::SaveSystem::LocalDiskSaveManager;
using OrvaneCore::SaveSystem::SavePathHelper;

ORVANE_REGISTER_COMPONENT(GameManager)

namespace {
// The framework's bootstrap reaches the game manager through this, so the framework never names game types.
const bool kRaiserInstalled = [] {
    // Installed during static initialisation, so the manager is looked up when the callback runs,
    // not now. False tells the caller that nothing was raised.
    OrvaneCore::Managers::ManagerConstructor::SetGameInitializedRaiser([] {
        auto gm = Singleton::Get<GameManager>();
        if (!gm) return false;
        gm->OnGameInitialized.Raise();
        return true;
    });
    OrvaneCore::Managers::ManagerConstructor::SetRequiredManager(std::type_index(typeid(GameManager)));
    // The publisher hears the level number the player sees: levels won so far + 1.
    OrvaneCore::Managers::PublisherEventManager::SetLevelNumberSource([]() -> int {
        auto gm = Singleton::Get<GameManager>();
        // With 4 levels won this reports 5; 0 is the answer while there is no manager.
        return gm ? gm->CoreSaveData().LevelNumber + 1 : 0;
    });
    return true;
}();

// Waited instead of the fader's durations while the game has no interface manager.
constexpr float kFallbackFadeSeconds = 1.0f;

template <class T>
void LoadRecord(std::optional<LocalDiskSaveManager>& accessor, const char* path, T& record) {
    // The accessor stays in place for later saves to the same path. When loading yields nothing,
    // the record is reset to its defaults.
    accessor.emplace(path);
    record = accessor->Load<T>().value_or(T{});
}

template <class T>
bool SaveRecord(std::optional<LocalDiskSaveManager>& accessor, const T& record) {
    // Before the matching load there is no accessor, so a save returns false and writes nothing.
    return accessor ? accessor->Save(record) : false;
}
}  // namespace

void GameManager::Fields(Engine::FieldVisitor& v) { v.Field("gameScore", &GameManager::gameScore); }

void GameManager::Construct() {
    MakeSingleton<GameManager>();
    LoadAllData();
    // Writing straight back creates any missing file with its defaults on first launch.
    SaveAllData();
    InGame::UpgradeSystem::UpgradeStatic::SetButtonUpgradeDict();
}

void GameManager::OnDisable() {
    InGame::UpgradeSystem::UpgradeStatic::SaveButtonUpgradeDict();
    OnGameInitialized.RemoveAllListeners();
}

void GameManager::LoadAllData() {
    LoadCoreSaveData();
    LoadUpgradeSaveData();
    LoadStoreSaveData();
    LoadZoneSaveData();
    LoadRemoteSaveData();
}

void GameManager::LoadCoreSaveData() { LoadRecord(_coreSaveManager, SavePathHelper::CorePath, _core); }
void GameManager::LoadUpgradeSaveData() { LoadRecord(_upgradeSaveManager, SavePathHelper::UpgradePath, _upgrade); }
void GameManager::LoadStoreSaveData() { LoadRecord(_storeSaveManager, SavePathHelper::StorePath, _store); }
void GameManager::LoadZoneSaveData() { LoadRecord(_zoneSaveManager, SavePathHelper::ZonePath, _zone); }
void GameManager::LoadRemoteSaveData() { LoadRecord(_remoteSaveManager, SavePathHelper::RemotePath, _remote); }

void GameManager::SaveAllData() {
    SaveCore();
    SaveUpgrade();
    SaveStore();
    SaveZone();
    SaveRemote();
}

bool GameManager::SaveCore() { return SaveRecord(_coreSaveManager, _core); }
bool GameManager::SaveUpgrade() { return SaveRecord(_upgradeSaveManager, _upgrade); }
bool GameManager::SaveStore() { return SaveRecord(_storeSaveManager, _store); }
bool GameManager::SaveZone() { return SaveRecord(_zoneSaveManager, _zone); }
bool GameManager::SaveRemote() { return SaveRecord(_remoteSaveManager, _remote); }

void GameManager::CalculateScoreForSave() {
    // Without a score object the record keeps the score it already had.
    if (gameScore) _core.Score = gameScore->Value();
}

void GameManager::CalculateLevelNumberForSave() {
    // Stops at the record's limit, so that the number shown and reported (one more) still fits.
    if (_core.LevelNumber < OrvaneCore::SaveSystem::CoreSaveData::MaxLevelNumber) _core.LevelNumber += 1;
}

// Picks the level to play after a win. With 5 levels, winning index 3 gives 5 <= 4, which is
// false, so index 4 follows; winning index 4 gives 5 <= 5 and switches to random play. Without a
// level manager the saved index stays as it is.
void GameManager::CalculateLevelIndexForSave() {
    auto lm = Singleton::Get<LevelManager>();
    if (!lm) return;
    int i = lm->CurrentLevelIndex();
    // At or past the last ordered level (a list that became shorter must not replay its last level for ever).
    if (static_cast<int>(lm->LevelList().size()) <= i + 1 && !_core.IsRandom) {
        _core.SetIsRandom(true);
        lm->SetCurrentLevelIndex(-1);
        lm->SetIsRandom(true);
        i = -1;
    }
    // Tested separately, not as an else, so the win that turns random play on also draws its first
    // random level here.
    if (_core.IsRandom) {
        i = lm->RandomizeLevelIndex();
        lm->SetCurrentLevelIndex(i);
    } else {
        i = i + 1;
    }
    _core.LevelIndex = i;
}

void GameManager::ExecuteWinCaseSaveActions() {
    if (Singleton::Get<LevelManager>()) {
        CalculateLevelIndexForSave();
        CalculateScoreForSave();
        CalculateLevelNumberForSave();
    }
    // Saving comes after the calculations, so that the file holds the new index, score and number
    // together.
    SaveCore();
}

// The level index and number are left alone, so the next transition loads the saved level again.
void GameManager::ExecuteFailCaseSaveActions() {
    if (Singleton::Get<LevelManager>()) CalculateScoreForSave();
    SaveCore();
}

// Both buttons run the same transition; which level comes up depends on whether the win actions
// have already advanced the core record.
void GameManager::NextLevelButtonClicked() { BeginLevelTransition(); }
void GameManager::RestartLevelClicked() { BeginLevelTransition(); }

namespace {
OrvaneCore::Managers::Fader* FaderOfUi() {
    auto ui = Singleton::Get<OrvaneCore::Managers::UIManager>();
    return ui ? ui->GetFader() : nullptr;
}
}  // namespace

void GameManager::BeginLevelTransition() {
    // A second click during the fade is dropped; otherwise it would start a second fade and load
    // the level twice.
    if (_transitionPending) return;
    _transitionPending = true;
    if (auto* fader = FaderOfUi()) fader->Fade();
    // If the routine cannot start, nothing would ever clear the flag, and both buttons would stay
    // dead.
    if (!StartRoutine(WaitForFadeAndLoadLevel())) _transitionPending = false;
}

Engine::Routine GameManager::WaitForFadeAndLoadLevel() {
    auto* fader = FaderOfUi();
    co_await Engine::WaitForSeconds{fader ? fader->FadeInDuration() : kFallbackFadeSeconds};
    _transitionPending = false;
    // LevelIndex is read after the wait, so a change made during the fade still counts. A specific
    // level chosen in the level manager takes precedence over it.
    if (auto lm = Singleton::Get<LevelManager>()) lm->LoadLevel(lm->PlaySpecificLevel() ? lm->LevelToPlay() : _core.LevelIndex);
}

void GameManager::LevelLoadFadeOut() { StartRoutine(AfterLevelLoadFadeOut()); }

Engine::Routine GameManager::AfterLevelLoadFadeOut() {
    if (auto* fader = FaderOfUi()) co_await Engine::WaitForSeconds{fader->WaitDuration()};
    // Looked up again: the interface may have gone meanwhile.
    if (auto* fader = FaderOfUi(); fader && fader->IsFadeIn()) fader->Fade();
    co_await Engine::NextFrame{};
}

void GameManager::CopyScoreAndSaveAll() {
    // The score reaches the core record only when copied, so saving without this step would write
    // an old one.
    CalculateScoreForSave();
    SaveAllData();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    // Saves on losing focus as well as on quitting, since a system may end a background
    // application without a quit call.
    if (!hasFocus) CopyScoreAndSaveAll();
}

void GameManager::OnApplicationQuit() { CopyScoreAndSaveAll(); }

}  // namespace OrvaneGame::Managers
