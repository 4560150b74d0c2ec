/*
 * Holds one upgrade's level and derives from it a price and a real level. The price starts at
 * beginCost, grows by a table entry for each paid step and is held under a ceiling. The real level
 * comes from a list or from the shape of a curve. Upgrade is the step that raises the level; it
 * refreshes both results through SyncCurrentCost before it tells the listeners.
 */
#include "game/upgrades/UpgradeData.hpp"

#include <algorithm>

#include "engine/content/AnimationCurveField.hpp"
#include "engine/content/Registration.hpp"
#include "engine/services/Prefs.hpp"
#include "engine/ui/Image.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/upgrades/UpgradeStatic.hpp"

namespace OrvaneGame::InGame::UpgradeSystem {

ORVANE_REGISTER_ASSET(UpgradeData)

void UpgradeData::Fields(Engine::FieldVisitor& v) {
    v.Field("upgradeName", &UpgradeData::upgradeName);
    v.Field("level", &UpgradeData::level);
    v.Field("maxLevel", &UpgradeData::maxLevel);
    v.Field("beginCost", &UpgradeData::beginCost);
    v.Field("costIncreaseValue", &UpgradeData::costIncreaseValue);
    v.Field("title", &UpgradeData::title);
    v.Field("descriptionPrefix", &UpgradeData::descriptionPrefix);
    v.Field("descriptionSuffix", &UpgradeData::descriptionSuffix);
    v.Field("levelToRealValueDict", &UpgradeData::levelToRealValueDict);
    v.Field("levelToCostValueDict", &UpgradeData::levelToCostValueDict);
    v.Field("icon", &UpgradeData::icon);
    v.Field("upCost", &UpgradeData::upCost);
    v.Field("useUpCostList", &UpgradeData::useUpCostList);
    v.Field("upCostDict", &UpgradeData::upCostDict);
    v.Field("curve", &UpgradeData::curve);
    v.Field("curvePrecision", &UpgradeData::curvePrecision);
    v.Field("upgradeSfx", &UpgradeData::upgradeSfx);
    v.Field("useList", &UpgradeData::useList);
    v.Field("valueList", &UpgradeData::valueList);
    v.Field("isPartial", &UpgradeData::isPartial);
}

void UpgradeData::OnValidate(Engine::LoadContext& ctx) {
    if (upgradeName.empty()) ctx.Error("upgradeName must not be empty: it is the upgrade's save key");
    if (maxLevel < 0) ctx.Error("maxLevel must not be negative");
    // With a negative maxLevel the bound becomes 0, so a level of 0 reports just the maxLevel
    // error and not a second one.
    if (level < 0 || level > std::max(maxLevel, 0)) ctx.Error("level must lie between 0 and maxLevel");
    // The real-level scan steps through curve time 0 to 1 by this much: a step that cannot move past 1
    // would never end.
    if (!(curvePrecision > 0.0f) || !(1.0f + curvePrecision > 1.0f))
        ctx.Error("curvePrecision must be a positive step large enough to advance the curve scan");
    if (useList && valueList.empty()) ctx.Error("useList is set but valueList is empty");
    if (!useList && curve.Empty()) ctx.Error("the curve needs at least one key (or set useList and fill valueList)");
    if (!Engine::UI::Image::IsKnownSprite(icon)) ctx.Error("unknown sprite '" + icon + "' for icon");
}

// Counts partial purchases rather than completed levels, and is 0 when nothing has been stored.
int UpgradeData::PartialLevel() const { return Engine::Prefs::GetInt(PartialToggleKey() + "Total", 0); }

int UpgradeData::RewardedPurchaseCount() const { return UpgradeStatic::GetUpgradeButtonValue(upgradeName); }

// Picks the highest key that is not above the target. With keys 0, 5 and 10, level 7 reads the
// entry at 5. A target below the first key still gets the first entry, and an empty table gives 0.
float StepLookup(const UpgradeData::StepTable& table, int targetLevel) {
    if (table.Empty()) return 0.0f;
    const auto keys = table.Keys();
    size_t chosen = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] > keys[chosen] && keys[i] <= targetLevel) chosen = i;
    return table.Values()[chosen];
}

float UpgradeData::CheckForUpCost(float cost) const {
    float ceiling = upCost;
    if (useUpCostList) {
        for (const auto& entry : upCostDict) {
            // Stopping here relies on entries in ascending key order. With 0 giving 100 and 10
            // giving 500, level 12 ends with a ceiling of 500, so a cost of 620 becomes 500. If
            // the first key is already above the level, upCost stays the ceiling.
            if (entry.key > level) break;
            ceiling = entry.value;
        }
    }
    return cost >= ceiling ? ceiling : cost;
}

float UpgradeData::GetTargetCost(int targetLevel) const {
    if (levelToCostValueDict.Empty()) return 0.0f;
    return CheckForUpCost(StepLookup(levelToCostValueDict, targetLevel));
}

float UpgradeData::GetTotalCost() const {
    const int counted = isPartial ? PartialLevel() : level;
    // Rewarded levels do not raise the price, and the floor of 0 covers more rewards than counted
    // steps. At level 5 with 2 rewarded there are 3 paid steps: a beginCost of 100 and steps of
    // 10, 20 and 30 give 160.
    const int paidSteps = std::max(counted - RewardedPurchaseCount(), 0);
    float sum = beginCost;
    for (int i = 0; i < paidSteps; ++i) sum += GetTargetCost(i);
    // Each step was capped on its own already; this caps the sum.
    return CheckForUpCost(sum);
}

float UpgradeData::GetTargetRealValue(int targetLevel) const { return StepLookup(levelToRealValueDict, targetLevel); }

float UpgradeData::GetUpgradeCurrentRealValue() const { return GetTargetRealValue(level); }

float UpgradeData::GetTotalRealValue() const {
    float sum = 0.0f;
    // Adds the entries below the current level: level 3 sums those for 0, 1 and 2, and level 0
    // gives 0.
    for (int i = 0; i < level; ++i) sum += GetTargetRealValue(i);
    return sum;
}

void UpgradeData::CalculateRealLevel() {
    if (useList) {
        // An empty list or a negative level reads the nearest end rather than outside the list.
        realLevel = valueList.empty() ? 0.0f : valueList[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(valueList.size()) - 1))];
        return;
    }
    // No curve, no levels to spread over, or a flat curve: nothing to map, so the real level is 0.
    realLevel = 0.0f;
    if (curve.Empty() || maxLevel <= 0) return;
    using OrvaneCore::Helpers::Mathc;
    // The level becomes a time on the curve, and the height there is scaled by the sampled range
    // back to 0 to maxLevel. For a curve that squares time from 0 to 1, level 5 of 10 reads 0.25
    // at time 0.5 and becomes a real level of about 2.5.
    const double x = Mathc::ClampedMap(level, 0.0, maxLevel, curve.FirstTime(), curve.LastTime());
    const float y = curve.Evaluate(static_cast<float>(x));
    // For heights between these two numbers the first sample replaces both.
    float maximum = -999.0f;
    float minimum = 999.0f;
    // Stops where a step no longer advances, whatever precision was set in code.
    for (float s = 0.0f; s <= 1.0f;) {
        const float sample = curve.Evaluate(s);
        if (sample >= maximum) maximum = sample;
        if (sample <= minimum) minimum = sample;
        const float next = s + curvePrecision;
        if (!(next > s)) break;
        s = next;
    }
    if (!(maximum > minimum)) return;
    realLevel = static_cast<float>(Mathc::ClampedMap(y, minimum, maximum, 0.0, maxLevel));
}

// The cost is stored, not worked out on reading, so this has to run after a change to the level or
// to the purchase counters.
void UpgradeData::SyncCurrentCost() {
    _currentCost = GetTotalCost();
    CalculateRealLevel();
}

void UpgradeData::Upgrade(bool isRewarded) {
    if (level >= maxLevel) return;
    ++level;
    // Must come before the sync, or the free level would be priced as a paid step.
    if (isRewarded) UpgradeStatic::AddRewardedLevel(upgradeName);
    if (upgradeSfx) upgradeSfx->PlaySfx();
    SyncCurrentCost();
    // Raised after the sync, so listeners find the new level, cost and real level in place.
    OnUpgrade.Raise(level);
    OnUpgradeRealLevel.Raise(realLevel);
    OnUpgradeFinished.Raise();
}

}  // namespace OrvaneGame::InGame::UpgradeSystem
