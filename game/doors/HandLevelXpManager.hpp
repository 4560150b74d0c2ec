// The single owner of the hand level during play: experience from pick-ups (for this level only) and from
// the hand-level upgrade (kept), the slider on the interface, and the event the arm ring re-equips on.
#pragma once
#include <memory>

#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"
#include "framework/core/ManagerBase.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}
namespace OrvaneGame::InGame::UpgradeSystem {
class UpgradeData;
}

namespace Game::Scripts::InGame::HandLevelSystem {

class HandLevelXPCatalog;
class HandLevelXpSlider;

class HandLevelXpManager : public OrvaneCore::Managers::ManagerBase {
public:
    using UpgradeData = OrvaneGame::InGame::UpgradeSystem::UpgradeData;

    // Experience each level of the hand-level upgrade adds, times the level bought.
    static constexpr float UpgradeXpPerLevel = 1.2f;

    static void Fields(Engine::FieldVisitor& v);   // xpSlider, handLevelUpgradeData, levelXpCatalog
    void OnValidate(Engine::LoadContext& ctx);

    void Construct() override;
    // Starts from the saved hand level and experience, drives the slider (the interface's, when none is
    // set) and listens to the hand-level upgrade.
    void EndInitialization() override;
    void OnDisable() override;

    // Pick-ups add with fromLevel true (gone at the next level load); the upgrade adds with it false (kept
    // in the core record).
    void AddXp(float xp, bool fromLevel);
    // Takes experience away (floored at 0); the hand level never goes down.
    void RemoveXp(float xp);
    // Back to the saved hand level and experience: what pick-ups added during a level is gone.
    void ResetLevelXp();
    // The hand-level upgrade reached `upgradeLevel`.
    void AddXpUpgradeData(int upgradeLevel);
    // Sets the slider up for the current level; announces the level when it differs from the last one
    // announced.
    void SetSliderValues(bool fromLevel);
    // The slider filled with `currentXp` left over: one level up (the last level of the catalog stays).
    void SetNewSliderValues(float currentXp, bool fromLevel);

    int CurrentHandLevel() const { return _currentHandLevelIndex; }
    float CurrentXp() const { return _currentIncreaseXp; }
    float CurrentMaxXp() const { return _currentMaxXp; }

    // Raised with the hand level whenever it changes (up at a level-up, back down at a level load).
    Engine::EventList<int> OnHandLevelChanged;

    Engine::Ref<HandLevelXpSlider> xpSlider;
    std::shared_ptr<UpgradeData> handLevelUpgradeData;   // only its name is used: the copy is the upgrade manager's
    std::shared_ptr<HandLevelXPCatalog> levelXpCatalog;

private:
    void LoadFromSave();

    UpgradeData* _handLevelUpgradeDataInstance = nullptr;   // owned by the upgrade manager
    int _currentHandLevelIndex = 1;
    float _currentMaxXp = 0.0f;
    float _currentIncreaseXp = 0.0f;
    // The level the listeners last heard of (the saved one, which they read themselves at creation).
    int _announcedLevel = 1;
    Engine::Connection _sliderConnection;
    Engine::Connection _upgradeConnection;
};

}  // namespace Game::Scripts::InGame::HandLevelSystem
