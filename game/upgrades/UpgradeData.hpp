// One persistent upgrade as designers author it: its level, price and value tables, price ceiling and
// the curve that turns the whole level into a fractional "real" level. The game only ever works on the
// upgrade manager's run-time copy; the authored asset never changes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/core/AnimationCurve.hpp"
#include "engine/core/Events.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::InGame::UpgradeSystem {

class UpgradeData : public Engine::Asset {
public:
    using StepTable = Orvane::Variable::SerializedDictionary<int, float>;

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    const std::string& UpgradeName() const { return upgradeName; }
    float Cost() const { return _currentCost; }
    int UpgradeLevel() const { return level; }
    void SetUpgradeLevel(int value) { level = value; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return descriptionPrefix; }
    const std::string& Icon() const { return icon; }
    int MaxLevel() const { return maxLevel; }
    float RealUpgradeLevel() const { return realLevel; }
    // The preference key of the partial-purchase toggle; its counter is this key followed by "Total".
    std::string PartialToggleKey() const { return "Partial_Toggle_" + upgradeName; }
    int PartialLevel() const;
    int RewardedPurchaseCount() const;

    // Gains one level unless the maximum is reached: plays the sound, recomputes price and real level,
    // then raises OnUpgrade, OnUpgradeRealLevel and OnUpgradeFinished.
    void Upgrade(bool isRewarded);
    void SyncCurrentCost();
    float GetTotalCost() const;
    float GetTargetCost(int targetLevel) const;
    float CheckForUpCost(float cost) const;
    float GetUpgradeCurrentRealValue() const;
    float GetTargetRealValue(int targetLevel) const;
    float GetTotalRealValue() const;
    void CalculateRealLevel();

    Engine::EventList<int> OnUpgrade;
    Engine::EventList<float> OnUpgradeRealLevel;
    Engine::EventList<> OnUpgradeFinished;

    // ---- designer fields ----
    std::string upgradeName;
    int level = 0;
    int maxLevel = 0;
    float beginCost = 0.0f;
    float costIncreaseValue = 0.0f;   // authored for the designers' notes; no price reads it
    std::string title;
    std::string descriptionPrefix;
    std::string descriptionSuffix;    // authored; nothing shows it
    StepTable levelToRealValueDict;
    StepTable levelToCostValueDict;
    std::string icon;                 // a sprite name, as images take them
    float upCost = 1000.0f;
    bool useUpCostList = false;
    StepTable upCostDict;
    Engine::AnimationCurve curve;
    float curvePrecision = 0.01f;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> upgradeSfx;
    bool useList = false;
    std::vector<float> valueList;
    bool isPartial = false;

private:
    float _currentCost = 0.0f;
    float realLevel = 0.0f;
};

// The value of the greatest key not above `targetLevel` (walking the table in its authored order);
// below the first key, the first value; an empty table gives 0.
float StepLookup(const UpgradeData::StepTable& table, int targetLevel);

}  // namespace OrvaneGame::InGame::UpgradeSystem
