/*
 * Counts hand experience and raises the hand level, with the slider deciding when a level is full.
 * AddXp adds to the count here and passes the same amount to the slider, which keeps a parallel
 * count; once that runs past the maximum, its event leads to SetNewSliderValues, which steps the
 * level and sets the slider up again through SetSliderValues. That last call brings both counts
 * back to the same number. EndInitialization has to load the save before it touches the slider,
 * since the first setup shows the loaded values.
 */
#include "game/doors/HandLevelXpManager.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/Log.hpp"
#include "game/doors/HandLevelXPCatalog.hpp"
#include "game/doors/HandLevelXpSlider.hpp"
#include "game/flow/GameManager.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeManager.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

using OrvaneCore::Managers::Singleton;
using OrvaneGame::Managers::GameManager;

ORVANE_REGISTER_COMPONENT(HandLevelXpManager)

void HandLevelXpManager::Fields(Engine::FieldVisitor& v) {
    v.Field("xpSlider", &HandLevelXpManager::xpSlider);
    v.Field("handLevelUpgradeData", &HandLevelXpManager::handLevelUpgradeData);
    v.Field("levelXpCatalog", &HandLevelXpManager::levelXpCatalog);
}

void HandLevelXpManager::OnValidate(Engine::LoadContext& ctx) {
    if (!levelXpCatalog) ctx.Error("levelXpCatalog is required: it says how much experience fills each level");
}

void HandLevelXpManager::Construct() { MakeSingleton<HandLevelXpManager>(); }

// Without a GameManager both values stay as they are, which at the start means level 1 with no
// experience.
void HandLevelXpManager::LoadFromSave() {
    if (auto gm = Singleton::Get<GameManager>()) {
        _currentHandLevelIndex = gm->CoreSaveData().HandStartLevelIndex;
        _currentIncreaseXp = gm->CoreSaveData().HandStartLevelXp;
    }
}

void HandLevelXpManager::EndInitialization() {
    LoadFromSave();
    // Marking the saved level as announced keeps the first SetSliderValues below from raising
    // OnHandLevelChanged for a level nobody gained.
    _announcedLevel = _currentHandLevelIndex;
    // The slider lives on the interface, which is another manager's template.
    if (!xpSlider) xpSlider.Reset(gameObject().scene().FindFirstObjectOfType<HandLevelXpSlider>());
    if (HandLevelXpSlider* slider = xpSlider.Get()) {
        slider->Bind(*this);
        _sliderConnection = slider->OnSliderFilled.Add([self = Engine::Ref<HandLevelXpManager>(this)](float xp, bool fromLevel) {
            if (HandLevelXpManager* m = self.Get()) m->SetNewSliderValues(xp, fromLevel);
        });
    } else {
        Engine::Log::Warning("HandLevelXpManager: no hand-level slider; experience is counted but the hand level does not rise");
    }
    SetSliderValues(false);

    auto upgrades = Singleton::Get<OrvaneGame::InGame::UpgradeSystem::UpgradeManager>();
    if (!upgrades || !handLevelUpgradeData) return;
    // The lookup goes by name, and the subscription below is made on the manager's own instance,
    // not on the asset set in the field.
    _handLevelUpgradeDataInstance = upgrades->GetUpgradeData(handLevelUpgradeData->UpgradeName());
    if (!_handLevelUpgradeDataInstance) {
        Engine::Log::Warning("HandLevelXpManager: the upgrade manager has no upgrade '" + handLevelUpgradeData->UpgradeName() + "'");
        return;
    }
    _upgradeConnection = _handLevelUpgradeDataInstance->OnUpgrade.Add([self = Engine::Ref<HandLevelXpManager>(this)](int level) {
        if (HandLevelXpManager* m = self.Get()) m->AddXpUpgradeData(level);
    });
}

void HandLevelXpManager::OnDisable() {
    _sliderConnection.Disconnect();
    _upgradeConnection.Disconnect();
}

void HandLevelXpManager::SetSliderValues(bool) {
    _currentMaxXp = levelXpCatalog ? levelXpCatalog->GetXP(_currentHandLevelIndex) : 0.0f;
    if (HandLevelXpSlider* slider = xpSlider.Get())
        slider->SetSlider(_currentMaxXp, _currentIncreaseXp, _currentHandLevelIndex, _currentHandLevelIndex + 1);
    // Only a real change is announced: the arm ring lifts every arm one level per announcement, and the
    // slider is set up again at every level load and every level-up.
    if (_currentHandLevelIndex == _announcedLevel) return;
    // Recorded before the raise, so a listener that calls SetSliderValues again does not set off a
    // second announcement of the same level.
    _announcedLevel = _currentHandLevelIndex;
    OnHandLevelChanged.Raise(_currentHandLevelIndex);
}

void HandLevelXpManager::AddXp(float xp, bool fromLevel) {
    _currentIncreaseXp += xp;
    if (!fromLevel) {
        // In memory; the file is written with the next save of the core record (or at once by a level-up).
        if (auto gm = Singleton::Get<GameManager>()) {
            gm->CoreSaveData().HandStartLevelIndex = _currentHandLevelIndex;
            gm->CoreSaveData().HandStartLevelXp = _currentIncreaseXp;
        }
    }
    // This can come back into SetNewSliderValues before it returns, so after it the level and the
    // experience may already be those of the next level.
    if (HandLevelXpSlider* slider = xpSlider.Get()) slider->FillSlider(xp, fromLevel);
}

void HandLevelXpManager::AddXpUpgradeData(int upgradeLevel) {
    // Upgrade level 3 adds 3 * 1.2 = 3.6 experience, on top of what the earlier levels added.
    AddXp(static_cast<float>(upgradeLevel) * UpgradeXpPerLevel, false);
}

void HandLevelXpManager::RemoveXp(float xp) {
    // The floor matches the one in FillSlider, so the two counts agree: taking 5 from 3 leaves 0
    // in both. Nothing is written to the save.
    _currentIncreaseXp = std::max(0.0f, _currentIncreaseXp - xp);
    if (HandLevelXpSlider* slider = xpSlider.Get()) slider->FillSlider(-xp, true);
}

void HandLevelXpManager::SetNewSliderValues(float currentXp, bool fromLevel) {
    // The last level of the catalog is reached and kept: counting one level fewer would leave the table's
    // last amount unused and the slider promising a level that never comes.
    const int lastLevel = levelXpCatalog ? levelXpCatalog->HandLevelCount() : _currentHandLevelIndex;
    // The cap is the number of entries, not the highest key. With 10 entries, filling level 9
    // leads to level 10; filling level 10 keeps the level, starts the bar again from the leftover
    // and announces nothing.
    if (_currentHandLevelIndex < lastLevel) ++_currentHandLevelIndex;
    _currentIncreaseXp = currentXp;
    if (!fromLevel) {
        if (auto gm = Singleton::Get<GameManager>()) {
            gm->CoreSaveData().HandStartLevelIndex = _currentHandLevelIndex;
            gm->CoreSaveData().HandStartLevelXp = _currentIncreaseXp;
            gm->SaveCore();
        }
    }
    SetSliderValues(fromLevel);
}

void HandLevelXpManager::ResetLevelXp() {
    LoadFromSave();
    SetSliderValues(false);
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
