#include "game/flow/LevelManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Memory.hpp"
#include "engine/services/Random.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "game/flow/GameManager.hpp"

namespace OrvaneGame::Managers {

ORVANE_REGISTER_COMPONENT(LevelManager)

void LevelManager::Fields(Engine::FieldVisitor& v) {
    v.Field("playSpecificLevel", &LevelManager::playSpecificLevel);
    v.Field("specificLevel", &LevelManager::specificLevel);
    v.Field("levelList", &LevelManager::levelList);
    v.Field("randomLevelList", &LevelManager::randomLevelList);
    v.Field("levelToPlay", &LevelManager::levelToPlay);
    v.Field("tutorialLevelCount", &LevelManager::tutorialLevelCount);
    v.Field("previousLevelCount", &LevelManager::previousLevelCount);
}

void LevelManager::OnValidate(Engine::LoadContext& ctx) {
    if (levelList.empty()) ctx.Error("levelList is empty: the game needs at least one level");
    // A tutorial count outside the list still works, since the random draw clamps it: worth a warning in the
    // same form as a content error, not a refusal to load the game.
    const int count = static_cast<int>(levelList.size());
    if (count > 1 && (tutorialLevelCount < 0 || tutorialLevelCount >= count)) {
        auto s = ctx.Enter("tutorialLevelCount");
        Engine::Log::Warning(ctx.File() + ": " + ctx.Path() + ": " + std::to_string(tutorialLevelCount) + " lies outside 0.." +
                             std::to_string(count - 1) + "; random levels are drawn from index " +
                             std::to_string(std::clamp(tutorialLevelCount, 0, count - 1)) + " on");
    }
    if (previousLevelCount < 0) ctx.Error("previousLevelCount must not be negative");
    if (levelToPlay < 0) ctx.Error("levelToPlay must not be negative");
}

void LevelManager::Construct() { MakeSingleton<LevelManager>(); }

void LevelManager::StartInitialization() {
    auto gm = OrvaneCore::Managers::Singleton::Get<GameManager>();
    if (!gm) return;
    _coreSaveData = &gm->CoreSaveData();
    _isRandom = _coreSaveData->IsRandom;
    previousLevelList = _coreSaveData->PreviousLevelIndexList;
    _currentLevelIndex = _coreSaveData->LevelIndex;
}

void LevelManager::OnDisable() {
    OnBeforeLevelLoad.RemoveAllListeners();
    OnAfterLevelLoad.RemoveAllListeners();
}

namespace {
bool Contains(std::queue<int> q, int value) {
    for (; !q.empty(); q.pop())
        if (q.front() == value) return true;
    return false;
}
}  // namespace

void LevelManager::PushRecentLevel(int levelIndex) {
    const size_t capacity = static_cast<size_t>(std::max(0, previousLevelCount));
    bool known = Contains(previousLevelList, levelIndex);
    if (previousLevelList.size() >= capacity && !known && !previousLevelList.empty()) previousLevelList.pop();
    if (previousLevelList.size() <= capacity && !known && capacity != 0) previousLevelList.push(levelIndex);
}

void LevelManager::FireOnBeforeLevel() {
    OnBeforeLevelLoad.Raise();
    if (_coreSaveData) {
        _currentLevelIndex = _coreSaveData->LevelIndex;
        _coreSaveData->SetPreviousLevelList(previousLevelList);
    }
}

void LevelManager::DestroyCurrentLevel() {
    if (LevelMono* level = _currentLevel.Get()) Engine::Scene::Destroy(&level->gameObject());
    _currentLevel.Reset();
    OnDestroyedLevel.Raise();
}

void LevelManager::FireOnAfterLevelLoad() { OnAfterLevelLoad.Raise(); }

void LevelManager::LoadLevel(int levelIndex) {
    PushRecentLevel(levelIndex);
    FireOnBeforeLevel();
    const bool replacesALevel = _currentLevel.Get() != nullptr;
    DestroyCurrentLevel();

    // Indices from a save (or a newer build with shorter lists) are clamped to the list in use.
    const std::vector<LevelRef>* list = &levelList;
    int index = levelIndex;
    if (_isRandom && !randomLevelList.empty()) {
        list = &randomLevelList;
        index = _currentLevelIndex;
    }
    if (list->empty()) {
        Engine::Log::Error("LevelManager has no levels to load");
        return;
    }
    const int last = static_cast<int>(list->size()) - 1;
    index = std::clamp(index, 0, last);
    // The current index follows the record; only one that points outside the list in use is corrected.
    if (list == &randomLevelList) _currentLevelIndex = index;
    else _currentLevelIndex = std::clamp(_currentLevelIndex, 0, last);

    // A level template that cannot be built, or whose root is no level, ends the run (a content error naming
    // the list entry and the level's file), rather than leaving an empty road.
    const LevelRef& level = (*list)[static_cast<size_t>(index)];
    // Parsed files that the level just played did not use (start-up's, pieces only older levels had) go
    // before the next is built; the pieces that levels share stay.
    Engine::Content::ForgetIdleFiles();
    _currentLevel.Reset(&gameObject().scene().Instantiate(level, Engine::Vector3(0.0f), Engine::Quaternion(1, 0, 0, 0)));
    // The built level needs its parsed file no more. Keeping every level met would grow memory with the
    // campaign; reading one level file again when it is next played costs well under a millisecond.
    Engine::Content::ForgetTemplate(level.name);
    if (replacesALevel) StartRoutine(GiveBackFreedMemory());
    FireOnAfterLevelLoad();
}

Engine::Routine LevelManager::GiveBackFreedMemory() {
    // The old level is freed at the end of the frame that loaded the next; the heap it leaves free goes back
    // to the system a frame later, so that a long session's resident size follows what it uses.
    co_await Engine::NextFrame{};
    Engine::Memory::GiveBackFreed();
}

void LevelManager::LoadLevel() { LoadLevel(playSpecificLevel ? levelToPlay : _currentLevelIndex); }

int LevelManager::RandomizeLevelIndex() {
    if (!randomLevelList.empty()) {
        int next = _currentLevelIndex + 1;
        if (next >= static_cast<int>(randomLevelList.size()) || next < 0) next = 0;
        _currentLevelIndex = next;
        return next;
    }
    const int count = static_cast<int>(levelList.size());
    if (count > 1) {
        // Past the tutorials; a count that reaches the end of the list would leave nothing to draw from.
        int first = std::clamp(tutorialLevelCount, 0, count - 1);
        return Engine::Random::Range(first, count);
    }
    // One ordered level and no pool: it is the only level there is.
    return std::max(0, std::min(_currentLevelIndex, count - 1));
}

void LevelManager::LoadNextLevel() {
    if (playSpecificLevel) {
        LoadLevel(levelToPlay);
        return;
    }
    int next = _currentLevelIndex + 1;
    if (next >= static_cast<int>(levelList.size())) throw std::out_of_range("There is no next level.");
    _currentLevelIndex = next;
    LoadLevel(next);
}

void LevelManager::LoadRandom() { LoadLevel(playSpecificLevel ? levelToPlay : RandomizeLevelIndex()); }

void LevelManager::SetRandomLevelIndex() { _currentLevelIndex = RandomizeLevelIndex(); }

}  // namespace OrvaneGame::Managers
