// Creates and destroys the one level object and decides the order of levels: the ordered list first
// (its leading entries are tutorials), then random levels for ever.
#pragma once
#include <queue>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/save/CoreSaveData.hpp"
#include "game/flow/LevelMono.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneGame::Managers {

class LevelManager : public OrvaneCore::Managers::ManagerBase {
public:
    // A level's file is read when the level is built, not when the lists load: a start reads only the level
    // it plays (the lists name every level of the game), and `orvane validate` checks them all.
    using LevelRef = Engine::TemplateRef<LevelMono, Engine::RootCheck::WhenBuilt>;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Construct() override;
    void StartInitialization() override;
    void OnDisable() override;

    // The one real load: destroys the current level object and creates the chosen one.
    void LoadLevel(int levelIndex);
    void LoadLevel();
    void LoadNextLevel();   // throws std::out_of_range("There is no next level.") past the ordered list
    void LoadRandom();
    void SetRandomLevelIndex();
    int RandomizeLevelIndex();
    void SetCurrentLevelIndex(int index) { _currentLevelIndex = index; }
    void DestroyCurrentLevel();
    void FireOnBeforeLevel();
    void FireOnAfterLevelLoad();

    bool PlaySpecificLevel() const { return playSpecificLevel; }
    int LevelToPlay() const { return levelToPlay; }
    const std::vector<LevelRef>& LevelList() const { return levelList; }
    const std::vector<LevelRef>& RandomLevelList() const { return randomLevelList; }
    const std::queue<int>& PreviousLevelList() const { return previousLevelList; }
    void SetPreviousLevelList(const std::queue<int>& queue) { previousLevelList = queue; }
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    bool IsRandom() const { return _isRandom; }
    // The level loaded last is one of the leading tutorials of the ordered list.
    bool IsTutorialLevel() const { return !_isRandom && _currentLevelIndex < tutorialLevelCount; }
    void SetIsRandom(bool random) { _isRandom = random; }
    LevelMono* CurrentLevel() const { return _currentLevel.Get(); }

    Engine::EventList<> OnBeforeLevelLoad;
    Engine::EventList<> OnDestroyedLevel;
    Engine::EventList<> OnAfterLevelLoad;

    bool playSpecificLevel = false;
    LevelRef specificLevel;
    std::vector<LevelRef> levelList;
    std::vector<LevelRef> randomLevelList;
    int levelToPlay = 0;
    int tutorialLevelCount = 0;
    int previousLevelCount = 0;
    std::queue<int> previousLevelList;

private:
    void PushRecentLevel(int levelIndex);
    Engine::Routine GiveBackFreedMemory();

    Engine::Ref<LevelMono> _currentLevel;
    OrvaneCore::SaveSystem::CoreSaveData* _coreSaveData = nullptr;  // owned by the game manager
    int _currentLevelIndex = 0;
    bool _isRandom = false;
};

}  // namespace OrvaneGame::Managers
