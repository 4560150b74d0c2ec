// The wheel of arms around the player's figure: builds the arms when the level starts, adds arms at
// capacity doors, gives hands at hand doors, swaps arms for stronger ones when the hands level up, keeps
// the targets inside the range detector, and every frame turns the wheel and tells each arm the range
// (the distance of the nearest target ahead, within the reach that upgrades and doors give).
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/TemplateRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
class MeshRenderer;
class Transform;
}  // namespace Engine
namespace Game::Scripts::InGame::ArmSystem {
class Arm;
class ArmCatalog;
}  // namespace Game::Scripts::InGame::ArmSystem
namespace Game::Scripts::InGame::HandSystem {
class Hand;
class HandCatalog;
}  // namespace Game::Scripts::InGame::HandSystem
namespace OrvaneGame::InGame::UpgradeSystem {
class UpgradeData;
class UpgradeManager;
}

namespace Game::Scripts::InGame::Utility {

class PlayerMaterialCatalog;
class PlayerRotator;
class RangeDetector;

class PlayerArmManager final : public Engine::Component {
public:
    using Arm = ArmSystem::Arm;
    using Hand = HandSystem::Hand;
    using UpgradeData = OrvaneGame::InGame::UpgradeSystem::UpgradeData;

    static constexpr float MinRotateDuration = 2.0f;   // seconds: the fastest turn
    static constexpr float MaxRange = 23.7f;
    static constexpr float MinRange = 1.0f;
    static constexpr float RaySourceLength = 23.75f;   // local Z scale of the ray source: the detector's reach
    static constexpr float MaxFireRateUpgrade = 1.0f;  // seconds a maxed upgrade takes off a turn
    static constexpr float MaxRangeUpgrade = 5.0f;     // units a maxed upgrade adds to the range
    static constexpr int MaxArmLevel = 20;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    // Builds the wheel; the player manager calls it when it is created.
    void Init();
    // Adds `count` arms of the current hand level (`level` is not used), sliding the others apart.
    void AddArm(int level, int count);
    // Gives new hands of `level` to the `count` arms of lowest level (equal levels in wheel order).
    void AddHand(int level, int count);
    void IncreaseRangeWithDoor(float increaseValue) { _rangeDoorValue += increaseValue; }
    void IncreaseFireRateWithDoor(float increaseValue) { _fireRateDoorValue += increaseValue; }
    // The upgrade values from an upgrade level (the handlers of the two upgrades' OnUpgrade).
    void IncreaseFireRate(int level);
    void IncreaseRange(int level);
    // The hand level rose (the hand-level manager's OnHandLevelChanged): re-colours the body and gives every
    // arm below the top level a hand one level up.
    void HandLevelChanged(int level);
    void ReadyHandsForBonus();
    void PlayPunchAnimation();
    // Replaces `arm` by the arm of `hand`'s level (every arm's OnNewHandAdded).
    void ChangeArm(Hand& hand, Arm& arm);
    void AddRangeObj(Engine::Transform& tr);
    void RemoveRangeObj(Engine::Transform& tr);

    bool DisableMovement() const { return _disableMovement; }
    void SetDisableMovement(bool v) { _disableMovement = v; }
    // Seconds per turn before the lower limit that the turning applies.
    float RotateDuration() const;
    float CurrentRange() const { return _currentRange; }
    float FullRotateTimer() const { return _fullRotateTimer; }
    int CurrentHandLevel() const { return _currentHandLevel; }
    float FireRateUpgradeValue() const { return _fireRateUpgradeValue; }
    float RangeUpgradeValue() const { return _rangeUpgradeValue; }
    size_t RangeObjectCount() const { return rangeObjsDict.size(); }
    const std::vector<Engine::Ref<Engine::Transform>>& CurrentSeparators() const { return _currentSeparators; }

    // Raised with every arm created; raised at every hand-level change.
    Engine::EventList<Arm&> OnNewArm;
    Engine::EventList<> OnHandLevelChanged;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // ---- designer fields ----
    int armCount = 5;
    float armDistance = 2.0f;
    Engine::Ref<Engine::Transform> armHolder;
    Engine::TemplateRef<Engine::MeshRenderer> separatorTemplate;   // optional
    Engine::Ref<PlayerRotator> playerRotator;
    float fullRotateDuration = 0.0f;
    float range = 5.0f;
    Engine::Ref<Engine::Transform> raySource;
    Engine::Ref<RangeDetector> rangeDetector;
    std::shared_ptr<ArmSystem::ArmCatalog> armCatalog;
    std::shared_ptr<HandSystem::HandCatalog> handCatalog;
    std::shared_ptr<UpgradeData> fireRateUpgradeData;   // only its name is used: the copy is the manager's
    std::shared_ptr<UpgradeData> rangeUpgradeData;
    Engine::Ref<Engine::MeshRenderer> playerCylinderRenderer;   // optional
    std::shared_ptr<PlayerMaterialCatalog> playerMaterialCatalog;

    // The arms in wheel order; filled by the code.
    std::vector<Engine::Ref<Arm>> currentArms;

private:
    void HitByTime();
    void CreateArms();
    void ApplyBodyMaterials();
    // The run-time copy of `authored` from `manager`, bound to `handler`; none (logged) when it
    // cannot be had.
    UpgradeData* BindUpgrade(OrvaneGame::InGame::UpgradeSystem::UpgradeManager& manager,
                             const std::shared_ptr<UpgradeData>& authored, Engine::Connection& connection,
                             void (PlayerArmManager::*handler)(int));
    // Seconds off a turn (scale 1) or units of range (scale 5) at `level` of `copy`; 0 without a usable copy.
    static float UpgradeValue(const UpgradeData* copy, int level, float scale);
    Arm* SpawnArm(int level);
    Hand* SpawnHand(int level);
    Engine::Transform* SpawnSeparator(float angle);
    void Wire(Arm& arm);
    Engine::Transform& Holder();
    Engine::Vector3 LayoutPosition(float angle) const;

    float _fullRotateTimer = 0.0f;
    float _currentRange = 0.0f;
    std::unordered_map<Engine::InstanceId, Engine::Ref<Engine::Transform>> rangeObjsDict;
    std::vector<Engine::Ref<Engine::Transform>> _currentSeparators;
    int _currentHandLevel = 1;
    UpgradeData* _fireRateUpgradeDataInstance = nullptr;   // owned by the upgrade manager
    UpgradeData* _rangeUpgradeDataInstance = nullptr;
    float _fireRateUpgradeValue = 0.0f;
    float _fireRateDoorValue = 0.0f;
    float _rangeUpgradeValue = 0.0f;
    float _rangeDoorValue = 0.0f;
    std::vector<Engine::InstanceId> _removeKeyList;
    bool _disableMovement = true;
    float _objDist = 0.0f;
    bool _disableRotate = false;

    Engine::Connection _rangeEnterConnection;
    Engine::Connection _rangeExitConnection;
    Engine::Connection _handLevelConnection;   // to the hand-level manager's level changes
    Engine::Connection _fireRateConnection;
    Engine::Connection _rangeConnection;
};

}  // namespace Game::Scripts::InGame::Utility
